// The natives the stand-in answers beyond the plug-in's own list (src/platform/NativeList.h),
// in the same row form: what its tests ask of the world as a script thread would. The
// plug-in's list names only what the plug-in calls.
// No include guard: each includer defines ADDON_NATIVE and includes this list.

// clang-format off
// STREAMING
ADDON_NATIVE(IS_MODEL_VALID,                          0x392C8D8E07B70EFC, "i",                 bool,          1)
// ENTITY
ADDON_NATIVE(DOES_ENTITY_BELONG_TO_THIS_SCRIPT,       0x622B1980CBE13332, "ii",                bool,          2)
// clang-format on
