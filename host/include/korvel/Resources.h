// Resource modules (numbered texts) and bundles (keyed texts and images). Both lie in the host's program folder.
#pragma once

#include <korvel/Text.h>

#include <unordered_map>

using KvResourceHandle = void*;

// Null when there is no such resource module. A handle stays harmless after FreeLibrary: it answers no text.
KvResourceHandle LoadLibrary(const wchar_t* fileName);
bool FreeLibrary(KvResourceHandle module);

// Copies at most size - 1 characters and a terminator; answers how many, 0 for a null handle or a missing text.
int LoadString(KvResourceHandle module, unsigned textId, wchar_t* buffer, int size);
KvString kvutResourceText(KvResourceHandle module, unsigned textId);

KvResourceHandle AfxGetResourceHandle();
void AfxSetResourceHandle(KvResourceHandle module);

// The text of the current resource module or, when that is null or lacks it, of any loaded one.
KvString kvutCurrentResourceText(unsigned textId);

// The folder "<identifier>.bundle": a "Localizable" table and an image folder for each theme.
// Bundles are read on first use and live as long as the process; a missing one is empty.
class KvBundle {
public:
    static const KvBundle& withIdentifier(const KvString& identifier);

    const KvString& folder() const { return m_folder; }
    // The table's text for the key; without one the fallback, and without that the key itself.
    KvString localizedString(const KvString& key, const KvString& fallback = {}) const;

private:
    explicit KvBundle(const KvString& identifier);

    KvString m_folder;
    std::unordered_map<KvString, KvString> m_texts;
};

KvString getLocalizedString(const KvString& key, const KvBundle& bundle);
