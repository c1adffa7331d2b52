// Number fields of the service replies, as UTF-8 and as Latin-1 text.
#include "FuzzInput.h"

#include "marketdata/parsing/ServiceNumber.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const QString &text :
         {fuzz::utf8(data, size), QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size))}) {
        if (const std::optional<double> number = parseServiceNumber(text))
            fuzz::require(std::isfinite(*number), "a read number is finite");
    }
    return 0;
}
