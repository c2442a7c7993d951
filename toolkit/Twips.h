#pragma once
// Places and sizes are twips (1440 an inch); one helper converts them.
namespace Twips {
int toPx(int twips);       // horizontal and vertical alike (logical DPI of the primary screen)
int fromPx(int px);
int screenWidth();         // the screen's available width in twips
int screenHeight();
}
