/*
 * The macro here writes a class whose two class queries both answer one static record, made on the
 * first call of Record and shared by its objects.
 */
#pragma once
// Declares a test class with a class record of its own, under Base, as the engine's object classes are made.

#include "quarry/object/q_object.h"

// Base must declare both queries as virtual and const, or the overrides don't compile, and needs a
// default constructor for the class to be made without arguments. Each expansion has its own
// record, so two test classes differ by record address. The expansion ends with its own semicolon.
#define TEST_CLASS(Name, Base)                                                                               \
    class Name : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        Quarry_lib::qClass* GetClass() const override { return Record(); }                                   \
        Quarry_lib::qClass* GetKindClass() const override { return Record(); }                               \
        static Quarry_lib::qClass* Record()                                                                  \
        {                                                                                                    \
            static Quarry_lib::qClass record;                                                                \
            return &record;                                                                                  \
        }                                                                                                    \
    };
