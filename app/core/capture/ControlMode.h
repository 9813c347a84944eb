// The four scanning modes of the mode bar, in the order of its tabs.
#pragma once

enum ControlMode { DocMode = 0, IDMode = 1, SheetMode = 2, BookMode = 3 };
