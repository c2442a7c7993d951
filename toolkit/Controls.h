#pragma once
// Controls with the behaviour the windows rely on. Setting a value in code
// runs the handler at once, before the assignment returns:
//  - ComboBox: Text / ListIndex set (also to the entry shown) runs Click;
//    a Text that is no entry throws ToolkitError and changes nothing.
//  - ListBox: Selected(i), ListIndex, Text set run Click.
//  - OptionButton: Value = true runs its array's Click with the index; false runs nothing.
//  - CheckBox: a changed Value (0, 1, 2 = greyed) runs Click; the same value runs nothing.
//  - TextBox: Text set runs Change.
// Handlers run through runHandler() (Dialogs.h).
//
// Each kind has its own header; this one brings them all.
#include "toolkit/BindableControl.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Control.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Line.h"
#include "toolkit/ListBox.h"
#include "toolkit/OptionButton.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/TextBox.h"
#include "toolkit/Toolbar.h"
