// A host command line that carries a name read from a drawing. A line break or a cancel character in such a name would
// run commands of its own, so every such line is made here. Make it first, and do nothing of the action without it:
//
//     if (const auto line = NamedLine::make(L"_XCOMPARE ", name, L"\n")) {
//         ReloadXrefDwg(blockId);
//         line->queue(NamedLine::kEcho);
//     }
#pragma once

#include <boost/optional.hpp>

#include <string>
#include <string_view>

class NamedLine {
public:
    enum Echo : bool { kNoEcho = false, kEcho = true };

    // Two cancel characters, then the three pieces as they are. None for a name that holds a control character; the
    // command line then says why.
    static boost::optional<NamedLine> make(std::wstring_view start, std::wstring_view name,
                                           std::wstring_view ending = {});

    // Queues the line and a newline on the current document, if there is one.
    void queue(Echo echo) const;

private:
    explicit NamedLine(std::wstring text) : m_text(std::move(text)) {}

    std::wstring m_text;
};
