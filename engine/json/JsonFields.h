#pragma once
// Declares a record's field list once, for writing and reading alike, inside the struct:
//   struct AssetData { int32_t Energy = 100; int64_t Gold = 0; QUILLORY_JSON_FIELDS(Energy, Gold)
//   };
// Each field's member name in the text is its C++ name. A record with computed members or other
// names writes its own `template <class V> void Describe(V& v)` instead.

#include "engine/json/ForEach.h"

#define QUILLORY_JSON_FIELD(v, field) v.Field(#field, field);

#define QUILLORY_JSON_FIELDS(...)                                                                  \
    template <class QuilloryVisitor>                                                               \
    void Describe(QuilloryVisitor& visitor) {                                                      \
        QUILLORY_FOR_EACH(QUILLORY_JSON_FIELD, visitor, __VA_ARGS__)                               \
    }
