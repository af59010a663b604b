// The data-bound widgets the element factory makes besides the button.
#pragma once

#include "ui/widgets/uip_box.h"
#include "ui/widgets/uip_freqbonus.h"
#include "ui/widgets/uip_level.h"
#include "ui/widgets/uip_linegraph.h"
#include "ui/widgets/uip_scaler.h"
#include "ui/widgets/uip_spinner.h"
#include "ui/widgets/uip_tablist.h"
#include "ui/widgets/uip_tickbox.h"
