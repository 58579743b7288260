#include "hostdb/Guarded.h"

#include <korvel/Editor.h>

#include <exception>

void Util::ReportCurrentException() noexcept
{
    // The wording is built in: this must also work before the texts are loaded, and after they are freed.
    IgnoringExceptions([] {
        try {
            throw;
        } catch (const std::exception& error) {
            kvutPrintf(L"External References: the action could not be completed (%s).\n", {kvutFromUtf8(error.what())});
        } catch (...) {
            kvutPrintf(L"External References: the action could not be completed.\n");
        }
    });
}
