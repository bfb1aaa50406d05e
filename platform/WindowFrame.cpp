/*
 * Reports the frame widths the window manager announced when X11 support is built, otherwise
 * nothing.
 */
#include "platform/WindowFrame.h"

#if defined(TINQUOR_HAVE_X11)
#include "platform/X11WindowFrame.h"
#endif

namespace platform {

std::optional<QMargins> FrameExtents(const QWidget* window)
{
#if defined(TINQUOR_HAVE_X11)
    return X11FrameExtents(window);
#else
    (void)window;
    return std::nullopt;
#endif
}

} // namespace platform
