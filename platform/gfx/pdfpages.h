// Pages written as one PDF file: the page target of a printer context's job.
#pragma once

#include <memory>
#include <string>

#include "platform/base/geometry.h"
#include "platform/gfx/pagetarget.h"

// Pages of `sheet` dots at `dotsPerInch`, whose printable area of
// `printable` dots starts `offset` dots into the sheet. The file appears at
// path only when the document is finished whole; until then it is written
// beside it, and a job given up or failing leaves nothing behind. Null, with
// the reason in *error, when the file cannot be made.
std::shared_ptr<PageTarget> OpenPdfPages(const std::string& path, CSize sheet, CPoint offset, CSize printable,
                                         int dotsPerInch, std::string* error);
