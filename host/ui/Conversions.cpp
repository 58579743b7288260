/*
 * Turns a bitmap into a pixmap, or into a null one when a side is not positive or pixels are
 * missing.
 */
#include <korvel/ui/Conversions.h>

#include <korvel/Underlays.h>

QPixmap Bitmap2NSImage(const KvBitmap& bitmap)
{
    // The product is taken in 64 bits, so that large sides cannot overflow it.
    if (bitmap.width <= 0 || bitmap.height <= 0 || std::ssize(bitmap.pixels) < qint64{bitmap.width} * bitmap.height)
        return {};
    const QImage borrowed(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                          QImage::Format_ARGB32);
    return QPixmap::fromImage(borrowed.copy());
}
