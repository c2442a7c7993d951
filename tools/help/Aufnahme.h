#pragma once
// Pictures of the program's own windows, taken offscreen for the guide: each
// window as the user sees it, with a title bar carrying its caption.
#include <QImage>
#include <functional>
#include <vector>

class Form;

// Message boxes that no picture asks for are answered No (or OK) and
// reported on stderr, so that nothing waits for a user; links open nothing.
void AufnahmenVorbereiten();

// The window, shown if it is not visible yet.
QImage Fenster(Form& fenster);

// One control of a shown window (a frame, a button), without title bar;
// `zuschneiden`: only as far as the controls in it reach (a toolbar).
QImage Teil(QWidget& steuerelement, bool zuschneiden = false);

// A modal window: `oeffnen` opens it as the program does. At each level of
// modal windows that opens, the step of that level (if any) acts on the
// window; the first window whose step opens nothing further is taken. Every
// modal window is unloaded afterwards, so nothing is written.
QImage Modal(const std::function<void()>& oeffnen, std::vector<std::function<void(Form&)>> schritte = {});

// A message box that `ausloesen` shows; the box is answered No (or OK).
QImage Meldung(const std::function<void()>& ausloesen);
