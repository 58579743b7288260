#include "model/FileIdentifier.h"
#include "model/FilerItems.h"
#include "support/MemoryFiler.h"

#include <gtest/gtest.h>

namespace {

using Attachment::FileIdentifier;
using namespace Attachment::FileType;

FileIdentifier key(std::uint64_t id, Enum type)
{
    return {KvDbObjectId(id), type};
}

TEST(FileIdentifier, OrdersByIdWhenBothHaveOneAndOtherwiseByType)
{
    const struct {
        FileIdentifier a, b;
        int order;
    } cases[] = {
        {key(1, kPdf), key(2, kDwg), -1}, {key(1, kDwg), key(1ULL << 63, kDwg), -1},
        {key(5, kPdf), key(5, kDwg), 0},  {key(0, kPdf), key(9, kDwg), 1},
        {key(9, kDwg), key(0, kDwg), 0},  {key(0, kRasterImage), key(0, kRasterImage), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(c.a < c.b, c.order < 0);
        EXPECT_EQ(c.b<c.a, c.order> 0);
        EXPECT_EQ(c.a == c.b, c.order == 0);
    }
}

TEST(FileIdentifier, FilesItsTypeExceptToAFile)
{
    const FileIdentifier written = key(0x8000'0002'F000'0001, kDgn);
    for (const bool toFile : {false, true}) {
        MemoryFiler filer;
        filer.toFile = toFile;
        ASSERT_EQ(written.dwgOutFields(&filer), Korv::kOk);
        const MemoryFiler::Item last = toFile ? MemoryFiler::Item(false) : MemoryFiler::Item(std::int32_t{kDgn});
        EXPECT_EQ(filer.items, (std::deque<MemoryFiler::Item>{0xF000'0001U, INT32_MIN + 2, last}));

        FileIdentifier read;
        EXPECT_EQ(read.dwgInFields(&filer), Korv::kOk);
        EXPECT_EQ(read.KvdbObjectId(), written.KvdbObjectId());
        EXPECT_EQ(read.GetFileType_() == kDgn, !toFile);
        EXPECT_TRUE(filer.items.empty());
    }
}

TEST(FilerItems, AFailedReadLeavesItsOutputAlone)
{
    MemoryFiler filer;
    std::wstring text;
    kvdb::writeItem(filer, L"Grundriß");
    filer.writeUInt32(1); // Half a number.
    EXPECT_EQ(kvdb::readItem(filer, text), Korv::kOk);

    std::int64_t number = 42;
    FileIdentifier identifier = key(7, kPdf);
    EXPECT_EQ(kvdb::readItem(filer, number), Korv::kEndOfData);
    EXPECT_EQ(kvdb::readItem(filer, text), Korv::kEndOfData);
    EXPECT_EQ(identifier.dwgInFields(&filer), Korv::kEndOfData);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(text, L"Grundriß");
    EXPECT_EQ(identifier.KvdbObjectId(), KvDbObjectId(7));
}

} // namespace
