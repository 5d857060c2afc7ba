#pragma once
// Lists that name each member or value once, by the name the scene files and the flow tables
// use for it: a class's fields and steps, an enumeration's values.
//
//   KK_NAMED(C, a, b)  ->  {"a", &C::a}, {"b", &C::b}
//   KK_NAMES(E, A, B)  ->  {"A", E::A}, {"B", E::B}

#define KK_NAMED(C, ...) __VA_OPT__(KK_NAMED_EXPAND(KK_NAMED_MEMBER(C, __VA_ARGS__)))
#define KK_NAMES(E, ...) __VA_OPT__(KK_NAMED_EXPAND(KK_NAMED_VALUE(E, __VA_ARGS__)))

// One element, then the rest through a deferred call (expanded again by KK_NAMED_EXPAND).
#define KK_NAMED_MEMBER(C, m, ...) \
    {#m, &C::m} __VA_OPT__(, KK_NAMED_MEMBER_NEXT KK_NAMED_PARENS(C, __VA_ARGS__))
#define KK_NAMED_VALUE(E, v, ...) \
    {#v, E::v} __VA_OPT__(, KK_NAMED_VALUE_NEXT KK_NAMED_PARENS(E, __VA_ARGS__))
#define KK_NAMED_MEMBER_NEXT() KK_NAMED_MEMBER
#define KK_NAMED_VALUE_NEXT() KK_NAMED_VALUE
#define KK_NAMED_PARENS ()
// 243 rescans: lists of up to 243 names.
#define KK_NAMED_EXPAND(...) KK_NAMED_EXPAND4(KK_NAMED_EXPAND4(KK_NAMED_EXPAND4(__VA_ARGS__)))
#define KK_NAMED_EXPAND4(...) KK_NAMED_EXPAND3(KK_NAMED_EXPAND3(KK_NAMED_EXPAND3(__VA_ARGS__)))
#define KK_NAMED_EXPAND3(...) KK_NAMED_EXPAND2(KK_NAMED_EXPAND2(KK_NAMED_EXPAND2(__VA_ARGS__)))
#define KK_NAMED_EXPAND2(...) KK_NAMED_EXPAND1(KK_NAMED_EXPAND1(KK_NAMED_EXPAND1(__VA_ARGS__)))
#define KK_NAMED_EXPAND1(...) KK_NAMED_EXPAND0(KK_NAMED_EXPAND0(KK_NAMED_EXPAND0(__VA_ARGS__)))
#define KK_NAMED_EXPAND0(...) __VA_ARGS__
