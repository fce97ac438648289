/*
 * Passes the stored number or text to fmt with its type kept.
 */
#include "engine/i18n/FormatArg.h"

namespace engine {

void FormatArg::PushTo(fmt::dynamic_format_arg_store<fmt::format_context>& store) const {
    std::visit([&store](const auto& v) { store.push_back(v); }, value_);
}

} // namespace engine
