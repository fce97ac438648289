#pragma once
// The passes and how each is paid for (an ad or a store product).

#include <cstdint>
#include <string>

#include "engine/json/EnumNames.h"
#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

enum class PaidType : int32_t { Ad = 1, IAP = 2 };
QUILLORY_ENUM_NAMES(PaidType, Ad, IAP)

struct PassProperty {
    int32_t id = 0;
    PaidType paidType{};
    std::string iap;
    QUILLORY_JSON_FIELDS(id, paidType, iap)
};

class PassManagerData : public ListData<PassProperty> {};

} // namespace game
