// A message a web page sends to zolt-panel serve, as the server reads it before anything uses
// it. Reading never throws; a message it accepts holds only values within the bounds it
// promises, which is checked here.

#include "Check.h"

#include <zolt/panel/Panel.h>
#include <zolt/panel/ServeProtocol.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zolt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PageMessageRead read = ReadPageMessage(text);
    if (!read.Message) {
        ZOLT_FUZZ_CHECK(!read.Problem.empty(), "a refusal says why");
        return 0;
    }
    const PageMessage& message = *read.Message;
    ZOLT_FUZZ_CHECK(size <= kMaxPageMessageBytes, "accepted within the size bound");
    ZOLT_FUZZ_CHECK(message.Point.X >= 0 && message.Point.X < kMaxPanelSide, "x on the panel");
    ZOLT_FUZZ_CHECK(message.Point.Y >= 0 && message.Point.Y < kMaxPanelSide, "y on the panel");
    ZOLT_FUZZ_CHECK(message.Path.size() <= kMaxMenuDepth, "menu path within its depth");
    ZOLT_FUZZ_CHECK(!message.Text || message.Text->size() <= kMaxPageText,
                    "text within its length");
    // The operator key is compared with whatever the page sent.
    SameKey(message.Text.value_or(""), "000123456789abcdefff102030405060");
    return 0;
}
