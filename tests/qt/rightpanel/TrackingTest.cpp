#include "RightPanelFixture.h"
