// Tells views what happens to documents and to the drawing's selection.
#pragma once

class KvApDocument;

class KvOCUiHostReactor {
public:
    virtual ~KvOCUiHostReactor() = default;

    // Null after the last document was closed.
    virtual void documentActivated(KvApDocument* document) = 0;
    virtual void documentToBeDestroyed(KvApDocument* document) = 0;
    virtual void pickfirstModified() = 0;
};

class KvOCUiManager {
public:
    static KvOCUiManager& host();

    void addDelegate(KvOCUiHostReactor* delegate);
    void removeDelegate(KvOCUiHostReactor* delegate);
};
