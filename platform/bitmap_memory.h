#pragma once
// Memory for large bitmaps that is quick to touch the first time.

class QImage;

namespace qkt {

// A new, uninitialised RGB32 image of `width` x `height` (both > 0), or a null
// image when the memory cannot be had. On Linux a large image lies in its own
// mapping, advised for huge pages: filling it faults in a few pages instead of
// one per 4 KiB, which dominates drawing a first picture on some machines.
QImage NewBitmapImage(int width, int height);

}  // namespace qkt
