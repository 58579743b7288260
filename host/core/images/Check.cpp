#include "core/images/Check.h"

#include "core/images/Decoding.h"
#include "core/images/Library.h"

#include "core/Disk.h"
#include "core/TestHooks.h"

#include <QTimer>

namespace korvel::images {

// For now the pixels are decoded here, in the host's own process, one image after the other.
std::vector<Verdict> checkImages(const std::vector<CheckJob>& jobs)
{
    std::vector<Verdict> verdicts;
    verdicts.reserve(jobs.size());
    for (const CheckJob& job : jobs)
        verdicts.push_back(checkImage(job));
    return verdicts;
}

Verdict checkImage(const CheckJob& job)
{
    Decoded decoded = decodeWhole(encodedPathOf(job.path), job.header.loader, job.pictureSide);
    if (!decoded.decodes)
        return {.outcome = Outcome::kDamaged, .reason = QString::fromStdString(decoded.why).toStdWString()};
    return {.outcome = Outcome::kDecodes, .picture = std::move(decoded.picture)};
}

QImage pictureOf(const KvString& path, const StoredImage& header, int side)
{
    ++callCounts().decodes;
    return decodePicture(encodedPathOf(path), header.loader, side);
}

void requestPicture(const KvString& path, const StoredImage& header, int side, std::function<void(QImage)> done)
{
    QTimer::singleShot(0, [picture = pictureOf(path, header, side), done = std::move(done)] { done(picture); });
}

} // namespace korvel::images
