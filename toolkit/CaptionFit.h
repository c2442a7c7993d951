#pragma once
// Captions that do not fit their control are shown in a smaller font rather
// than cut: the font shrinks from the control's own (designed) font in
// quarter points, down to a least size. Measured afresh each time, so a
// caption that fits again (a shorter text, a wider control) gets its font back.
//
// The room a caption has: a label's width (and, when it wraps, its height);
// beside the button of an option button or check box (wrapped when the caption
// stands left of the button); a frame's top edge.
class Control;
class Form;

bool CaptionFits(const Control& c);
void FitCaption(Control& c, double leastPt = 6.75);
void FitCaptions(const Form& f, double leastPt = 6.75);  // every control of the window
