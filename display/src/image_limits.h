// Size limits shared by the picture loaders.
#pragma once

#include "image_buffer.h"

// Width and height both in 1 .. kImageMaxSide.
inline bool ImageSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide;
}

// Qt's readers may take up to one 32-bit picture of the largest allowed size.
inline constexpr int kReaderAllocationLimitMb =
    int(int64_t(kImageMaxSide) * kImageMaxSide * 4 / (1024 * 1024));
