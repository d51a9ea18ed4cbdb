#include "platform/render/PixelMemory.h"
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace platform::render {

void PixelMemory::keepApart() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // A fixed threshold also stops the library from raising it after a big block is freed.
    mallopt(M_MMAP_THRESHOLD, kApart);
    // Raised with it before, it would keep that much free memory at the heap's end.
    mallopt(M_TRIM_THRESHOLD, kApart);
#endif
}

} // namespace platform::render
