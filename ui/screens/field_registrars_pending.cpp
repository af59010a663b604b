// The registrars of the categories whose screens are still to come: each registers nothing yet.
#include "ui/screens/field_registrars.h"

// Not built yet: the field callbacks of these categories; each registrar is filled by its screen.
