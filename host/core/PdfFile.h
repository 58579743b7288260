// Opening a PDF file.
#pragma once

#include <QPdfDocument>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace korvel {

inline bool loadPdf(QPdfDocument& document, const QString& path)
{
#ifdef __SANITIZE_ADDRESS__
    // Qt 6.4 loses about a kilobyte for each damaged file, which we cannot free.
    const __lsan::ScopedDisabler qtsOwnLeak;
#endif
    return document.load(path) == QPdfDocument::Error::None;
}

} // namespace korvel
