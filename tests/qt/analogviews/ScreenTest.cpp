#include "AnalogViewsFixture.h"
