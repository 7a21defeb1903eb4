// The program's own picture "EmptyRect.png", shipped in the system data
// folder: an empty rectangle the layout engine shows where a picture is
// wanted and none can be had.
#pragma once

class CGraphic;

// The picture, loaded on the first request that the display device can read
// it and kept for the rest of the process; the caller borrows it and never
// frees it. Null, with a log line, while the file is missing or the device
// cannot decode it (a later request tries again).
CGraphic* GetEmptyRectImage();
