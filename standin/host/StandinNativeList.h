// The natives the stand-in answers beyond the plug-in's own list (src/platform/NativeList.h),
// in the same row form: what its tests ask of the world as a script thread would. The
// plug-in's list names only what the plug-in calls.
// No include guard: each includer defines ADDON_NATIVE and includes this list.

// clang-format off
// ENTITY
ADDON_NATIVE(DOES_ENTITY_BELONG_TO_THIS_SCRIPT,       0x622B1980CBE13332, "ii",                bool,          2)
// clang-format on
