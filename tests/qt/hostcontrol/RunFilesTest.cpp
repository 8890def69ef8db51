#include "HostControlFixture.h"
