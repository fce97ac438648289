#pragma once
// Applies a macro to every argument of a list, so a record's field list or an enum's member
// list is written once and expanded into both directions of the mapping.

#define QUILLORY_PARENS ()
#define QUILLORY_EXPAND(...)                                                                       \
    QUILLORY_EXPAND4(QUILLORY_EXPAND4(QUILLORY_EXPAND4(QUILLORY_EXPAND4(__VA_ARGS__))))
#define QUILLORY_EXPAND4(...)                                                                      \
    QUILLORY_EXPAND3(QUILLORY_EXPAND3(QUILLORY_EXPAND3(QUILLORY_EXPAND3(__VA_ARGS__))))
#define QUILLORY_EXPAND3(...)                                                                      \
    QUILLORY_EXPAND2(QUILLORY_EXPAND2(QUILLORY_EXPAND2(QUILLORY_EXPAND2(__VA_ARGS__))))
#define QUILLORY_EXPAND2(...)                                                                      \
    QUILLORY_EXPAND1(QUILLORY_EXPAND1(QUILLORY_EXPAND1(QUILLORY_EXPAND1(__VA_ARGS__))))
#define QUILLORY_EXPAND1(...) __VA_ARGS__

// QUILLORY_FOR_EACH(m, ctx, a, b, c) expands to m(ctx, a) m(ctx, b) m(ctx, c).
#define QUILLORY_FOR_EACH(macro, ctx, ...)                                                         \
    __VA_OPT__(QUILLORY_EXPAND(QUILLORY_FOR_EACH_STEP(macro, ctx, __VA_ARGS__)))
#define QUILLORY_FOR_EACH_STEP(macro, ctx, first, ...)                                             \
    macro(ctx, first) __VA_OPT__(QUILLORY_FOR_EACH_AGAIN QUILLORY_PARENS(macro, ctx, __VA_ARGS__))
#define QUILLORY_FOR_EACH_AGAIN() QUILLORY_FOR_EACH_STEP
