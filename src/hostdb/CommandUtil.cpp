#include "hostdb/CommandUtil.h"

#include "hostdb/KrxUtil.h"
#include "hostdb/Kved.h"
#include "hostdb/TextId.h"
#include "model/Strings.h"

#include <korvel/Editor.h>

namespace CommandUtil {
namespace {

constexpr std::wstring_view kLabelSeparator = L" _";

// Bits of "CMDACTIVE".
constexpr short kScriptActive = 4;
constexpr short kInterpreterActive = 32;

std::wstring dashForm(const std::wstring& name)
{
    return L'-' + name;
}

std::wstring filled(const std::wstring& format, const std::wstring& field)
{
    std::wstring text;
    Util::FormatMsg1(text, format, field);
    return text;
}

bool hostSpeaksEastAsian()
{
    enum PrimaryLanguage : unsigned { kUnknown = 0, kChinese = 4, kJapanese = 17, kKorean = 18, kMask = 0x3FF };

    static const unsigned language = []() -> unsigned {
        const KvDbHostApplicationServices* services = kvdbHostApplicationServices();
        return services ? kvutLocaleIdentifier(services->productLocale()) & kMask : kUnknown;
    }();
    return language == kChinese || language == kJapanese || language == kKorean;
}

std::wstring shownLabel(const std::wstring& keyword)
{
    return GetTranslatedKeyWordLabel(keyword, /*englishForEastAsian=*/false);
}

std::wstring typedLabel(const std::wstring& keyword)
{
    return GetTranslatedKeyWordLabel(keyword, /*englishForEastAsian=*/true);
}

std::wstring joinLabels(Keywords::const_iterator first, Keywords::const_iterator last, wchar_t separator,
                        std::wstring (*labelOf)(const std::wstring&))
{
    std::wstring joined;
    for (auto keyword = first; keyword != last; ++keyword) {
        if (keyword != first)
            joined += separator;
        joined += labelOf(*keyword);
    }
    return joined;
}

int getKeywordFormatted(const Keywords& keywords, const std::wstring& defaultKeyword, const std::wstring& promptFormat,
                        std::wstring& result)
{
    const std::wstring options = BuildOptionString(keywords);
    const std::wstring defaultLabel = shownLabel(defaultKeyword);
    std::wstring prompt;
    if (defaultLabel.empty())
        Util::FormatMsg1(prompt, promptFormat, options);
    else
        Util::FormatMsg2(prompt, promptFormat, options, defaultLabel);
    return GetKeyword(keywords, defaultKeyword, prompt, result);
}

} // namespace

void addCommand(const std::wstring& group, const std::wstring& globalName, const std::wstring& localName,
                Handler handler, int flags)
{
    if (KvEdCommandStack* stack = kvedCommandStack())
        stack->addCommand(group, globalName, localName, flags, handler, /*uiContext=*/nullptr, /*functionCode=*/-1,
                          KvRxResourceInstance::empty());
}

void add(const std::wstring& group, const std::wstring& globalName, KvResourceHandle resourceModule,
         unsigned localNameId, Handler handler, Handler dashHandler, int flags)
{
    const std::wstring localName = Util::LoadStrW(resourceModule, localNameId);
    addCommand(group, globalName, localName, handler, flags);
    if (dashHandler)
        addCommand(group, dashForm(globalName), dashForm(localName), dashHandler, flags);
}

void add(const std::wstring& group, const std::wstring& helpFile, const std::wstring& helpTopic,
         const std::wstring& globalName, KvResourceHandle resourceModule, unsigned localNameId, Handler handler,
         Handler dashHandler)
{
    add(group, globalName, resourceModule, localNameId, handler, dashHandler, /*flags=*/0);
    for (const std::wstring& name : {globalName, Util::LoadStrW(resourceModule, localNameId)}) {
        kved::SetFunHelp(name, helpFile, helpTopic, 0);
        if (dashHandler)
            kved::SetFunHelp(dashForm(name), helpFile, helpTopic, 0);
    }
}

void remove(const std::wstring& group, const std::wstring& globalName)
{
    if (KvEdCommandStack* stack = kvedCommandStack()) {
        stack->removeCommand(group, globalName);
        stack->removeCommand(group, dashForm(globalName));
    }
}

bool InRefEditState(const KvApDocument& document, const std::wstring& commandName)
{
    if (!KrxUtil::IsInRefEditState(document.database()))
        return false;

    KrxUtil::PrintString(filled(LoadText(TextId::kRefusedInRefEdit), commandName));
    return true;
}

bool InSDIMode(const std::wstring& commandName)
{
    if (!KrxUtil::IsSDIMode())
        return false;

    KrxUtil::PrintLine(filled(LoadText(TextId::kRefusedInSingleDocumentMode), commandName));
    return true;
}

bool IsUseCLI()
{
    const short active = kved::ShortVar(SysVar::kCmdActive);
    if (active & kScriptActive)
        return true;
    return (active & kInterpreterActive) && !kvedInitDialog(false);
}

std::wstring GetEnglishKeyWordLabel(const std::wstring& label)
{
    const std::size_t separator = label.find(kLabelSeparator);
    return separator == std::wstring::npos ? label : label.substr(separator + kLabelSeparator.size());
}

std::wstring GetTranslatedKeyWordLabel(const std::wstring& label, bool englishForEastAsian)
{
    if (englishForEastAsian && hostSpeaksEastAsian())
        return GetEnglishKeyWordLabel(label);

    const std::size_t separator = label.find(kLabelSeparator);
    return separator == std::wstring::npos ? std::wstring() : label.substr(0, separator);
}

std::wstring BuildOptionString(const Keywords& keywords)
{
    return BuildOptionString(keywords.begin(), keywords.end());
}

std::wstring BuildOptionString(Keywords::const_iterator first, Keywords::const_iterator last)
{
    return joinLabels(first, last, L'/', shownLabel);
}

int GetKeyword(const Keywords& keywords, const std::wstring& defaultKeyword, const std::wstring& prompt,
               std::wstring& result)
{
    kved::InitGet(/*flags=*/0, joinLabels(keywords.begin(), keywords.end(), L' ', typedLabel) + L'_' +
                                   joinLabels(keywords.begin(), keywords.end(), L' ', GetEnglishKeyWordLabel));
    const int status = kved::GetKword(prompt, result);
    if (status != Korv::kResultNone || defaultKeyword.empty())
        return status;

    result = GetEnglishKeyWordLabel(defaultKeyword);
    return Korv::kResultNormal;
}

int GetKeyword(const Keywords& keywords, Keywords::size_type defaultIndex, const std::wstring& promptFormat,
               std::wstring& result)
{
    const bool hasDefault = defaultIndex != keywords.max_size();
    return getKeywordFormatted(keywords, hasDefault ? keywords.at(defaultIndex) : std::wstring(), promptFormat, result);
}

int GetKeyword(const Keywords& keywords, Keywords::const_iterator defaultPosition, const std::wstring& promptFormat,
               std::wstring& result)
{
    const bool hasDefault = defaultPosition != keywords.end();
    return getKeywordFormatted(keywords, hasDefault ? *defaultPosition : std::wstring(), promptFormat, result);
}

int GetString(bool allowSpaces, const std::wstring& promptFormat, std::wstring defaultValue, std::wstring& result)
{
    const int status = kved::GetString(allowSpaces, filled(promptFormat, defaultValue), result);
    if (status == Korv::kResultNormal && result.empty())
        result = std::move(defaultValue);
    return status;
}

} // namespace CommandUtil
