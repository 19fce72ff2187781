// The common dialogs' error of this thread, read by CommDlgExtendedError.
#pragma once

#include <winapi/winapi_types.h>

namespace winapi {

void SetDialogError(DWORD error);

}  // namespace winapi
