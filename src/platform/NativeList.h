// Every game native the plug-in calls, each named once:
//   ADDON_NATIVE(name, hash, arguments, result, databaseParameters)
// - name: the public native database's name, without its leading underscore;
// - arguments: one letter per pushed slot, in push order: i = 32-bit integer, boolean,
//   handle or hash; f = float; s = string; p = out-pointer;
// - result: the C++ type read from the result slots;
// - databaseParameters: how many parameters the database lists. Where it differs from the
//   number of letters, we push what the game expects of our calls and the database is short.
// tests/natives_database_test.cpp checks names and counts against the database.
// No include guard: each includer defines ADDON_NATIVE and includes this list.

// clang-format off
// MISC
ADDON_NATIVE(GET_HASH_KEY,                            0xFD340785ADF8CFB7, "s",                 std::uint32_t, 1)
ADDON_NATIVE(VAR_STRING,                              0xFA925AC00EB830B9, "iss",               const char*,   2)
ADDON_NATIVE(GET_GAME_TIMER,                          0x4F67E8ECA7D3F667, "",                  std::int32_t,  0)
// STREAMING
ADDON_NATIVE(REQUEST_MODEL,                           0xFA28FE3A6246FC30, "ii",                void,          2)
ADDON_NATIVE(HAS_MODEL_LOADED,                        0x1283B8B89DD5D1B6, "i",                 bool,          1)
ADDON_NATIVE(IS_MODEL_IN_CDIMAGE,                     0xD6F3B6D7716CFF8E, "i",                 bool,          1)
ADDON_NATIVE(IS_MODEL_A_VEHICLE,                      0x354F62672DE7DB0A, "i",                 bool,          1)
ADDON_NATIVE(IS_MODEL_AN_OBJECT,                      0x274EE1B90CFA669E, "i",                 bool,          1)
// ENTITY
ADDON_NATIVE(GET_ENTITY_COORDS,                       0xA86D5F069399F44D, "iii",               Vector3,       3)
ADDON_NATIVE(SET_ENTITY_COORDS,                       0x06843DA7060A026B, "ifffiiii",          void,          8)
ADDON_NATIVE(SET_ENTITY_ROTATION,                     0x9CC8314DFEDE441E, "ifffii",            void,          6)
ADDON_NATIVE(ATTACH_ENTITY_TO_ENTITY,                 0x6B9BBD38AB0796DF, "iiiffffffiiiiiiii", void,          17)
ADDON_NATIVE(APPLY_FORCE_TO_ENTITY_CENTER_OF_MASS,    0x31DA7CEC5334DB37, "iifffiiii",         void,          9)
ADDON_NATIVE(GET_ENTITY_ROTATION,                     0xE09CAF86C32CB48F, "ii",                Vector3,       2)
ADDON_NATIVE(GET_ENTITY_HEADING,                      0xC230DD956E2F5507, "i",                 float,         1)
ADDON_NATIVE(GET_ENTITY_FORWARD_VECTOR,               0x2412D9C05BB09B97, "i",                 Vector3,       1)
ADDON_NATIVE(SET_ENTITY_VELOCITY,                     0x1C99BB7B6E96D16F, "ifff",              void,          4)
ADDON_NATIVE(GET_ENTITY_VELOCITY,                     0x4805D2B1D8CF94A9, "ii",                Vector3,       2)
ADDON_NATIVE(GET_ENTITY_SPEED,                        0xFB6BA510A533DF81, "i",                 float,         1)
ADDON_NATIVE(GET_ENTITY_HEIGHT_ABOVE_GROUND,          0x0D3B5BAEA08F63E9, "i",                 float,         1)
ADDON_NATIVE(IS_ENTITY_IN_WATER,                      0xDDE5C125AC446723, "i",                 bool,          1)
// VEHICLE
ADDON_NATIVE(SET_VEHICLE_FORWARD_SPEED,               0xF9F92AF49F12F6E7, "if",                void,          2)
ADDON_NATIVE(GET_PED_IN_VEHICLE_SEAT,                 0xBB40DD2270B65366, "ii",                std::int32_t,  2)
ADDON_NATIVE(GET_PED_IN_DRAFT_HARNESS,                0xA8BA0BAE0173457B, "ii",                std::int32_t,  2)
// FIRE
ADDON_NATIVE(ADD_EXPLOSION,                           0x7D6F58F69DA92530, "fffifiif",          void,          8)
// SHAPETEST
ADDON_NATIVE(START_EXPENSIVE_SYNCHRONOUS_SHAPE_TEST_LOS_PROBE, 0x377906D8A31E5586, "ffffffiii", std::int32_t, 9)
ADDON_NATIVE(GET_SHAPE_TEST_RESULT,                   0xEDE8AC7C5108FB1D, "ipppp",             std::int32_t,  5)
// CAM
ADDON_NATIVE(GET_GAMEPLAY_CAM_ROT,                    0x0252D2B5582957A6, "i",                 Vector3,       1)
ADDON_NATIVE(GET_GAMEPLAY_CAM_COORD,                  0x595320200B98596E, "",                  Vector3,       0)
// TASK
ADDON_NATIVE(TASK_PLAY_ANIM,                          0xEA47FE3719165B94, "issffiifiiiii",     void,          13)
// GRAPHICS
ADDON_NATIVE(DRAW_SPRITE,                             0xC9884ECADE94CB34, "ssfffffiiiii",      void,          12)
ADDON_NATIVE(SET_SCRIPT_GFX_DRAW_ORDER,               0xCFCC78391C8B3814, "i",                 void,          1)
// TXD
ADDON_NATIVE(REQUEST_STREAMED_TEXTURE_DICT,           0xC1BA29DF5631B0F8, "si",                void,          2)
ADDON_NATIVE(HAS_STREAMED_TEXTURE_DICT_LOADED,        0x54D6900929CCF162, "s",                 bool,          1)
// UIDEBUG
ADDON_NATIVE(BG_SET_TEXT_COLOR,                       0x16FA5CE47F184F1E, "iiii",              void,          4)
ADDON_NATIVE(BG_DISPLAY_TEXT,                         0x16794E044C9EFB58, "sff",               void,          3)
// HUD prompts
ADDON_NATIVE(UI_PROMPT_REGISTER_BEGIN,                0x04F97DE45A519419, "",                  std::int32_t,  0)
ADDON_NATIVE(UI_PROMPT_SET_CONTROL_ACTION,            0xB5352B7494A08258, "ii",                void,          2)
ADDON_NATIVE(UI_PROMPT_SET_PRIORITY,                  0xCA24F528D0D16289, "ii",                void,          2)
ADDON_NATIVE(UI_PROMPT_SET_TEXT,                      0x5DD02A8318420DD7, "is",                void,          2)
ADDON_NATIVE(UI_PROMPT_SET_STANDARD_MODE,             0xCC6656799977741B, "ii",                void,          2)
ADDON_NATIVE(UI_PROMPT_SET_ATTRIBUTE,                 0x560E76D5E2E1803F, "iii",               void,          3)
ADDON_NATIVE(UI_PROMPT_REGISTER_END,                  0xF7AA2696A22AD8B9, "i",                 void,          1)
ADDON_NATIVE(UI_PROMPT_SET_VISIBLE,                   0x71215ACCFDE075EE, "ii",                void,          2)
ADDON_NATIVE(UI_PROMPT_SET_ENABLED,                   0x8A0FB4D03A630D21, "ii",                void,          2)
ADDON_NATIVE(UI_PROMPT_IS_VALID,                      0x347469FBDD1589A9, "i",                 bool,          1)
ADDON_NATIVE(UI_PROMPT_IS_ACTIVE,                     0x546E342E01DE71CF, "i",                 bool,          1)
ADDON_NATIVE(UI_PROMPT_HAS_STANDARD_MODE_COMPLETED,   0xC92AC953F0A982AE, "ii",                bool,          2)
// PAD
ADDON_NATIVE(IS_USING_KEYBOARD_AND_MOUSE,             0xA571D46727E2B718, "i",                 bool,          1)
ADDON_NATIVE(IS_CONTROL_PRESSED,                      0xF3A21BCD95725A4A, "ii",                bool,          2)
ADDON_NATIVE(IS_CONTROL_JUST_PRESSED,                 0x580417101DDB492F, "ii",                bool,          2)
ADDON_NATIVE(IS_CONTROL_JUST_RELEASED,                0x50F940259D3841E6, "ii",                bool,          2)
ADDON_NATIVE(IS_DISABLED_CONTROL_PRESSED,             0xE2587F8CBBD87B1D, "ii",                bool,          2)
ADDON_NATIVE(DISABLE_CONTROL_ACTION,                  0xFE99B66D079CF6BC, "iii",               void,          3)
ADDON_NATIVE(ENABLE_CONTROL_ACTION,                   0x351220255D64C155, "iii",               void,          3)
// HUD
ADDON_NATIVE(IS_PAUSE_MENU_ACTIVE,                    0x535384D6067BA42E, "",                  bool,          0)
// MAP
ADDON_NATIVE(DISPLAY_RADAR,                           0x1B3DA717B9AFF828, "i",                 void,          1)
// AUDIO
ADDON_NATIVE(STOP_SOUND_WITH_NAME,                    0x0F2A2175734926D8, "ss",                void,          2)
ADDON_NATIVE(PLAY_SOUND_FRONTEND,                     0x67C540AA08E4A6F5, "ssii",              void,          4)
// VEHICLE ASSEMBLY: making, seating, hiding and deleting the add-on vehicle's entities
ADDON_NATIVE(PLAYER_PED_ID,                           0x096275889B8E0EE0, "",                  std::int32_t,  0)
ADDON_NATIVE(CREATE_OBJECT,                           0x509D5878EB39E842, "ifffiiiii",         std::int32_t,  9)
ADDON_NATIVE(CREATE_VEHICLE,                          0xAF35D0D2583051B0, "iffffiiii",         std::int32_t,  9)
ADDON_NATIVE(DOES_ENTITY_EXIST,                       0xD42BD6EB2E0F1677, "i",                 bool,          1)
// Each routine is a script thread of its own: an entity is taken over by the deleting one.
ADDON_NATIVE(SET_ENTITY_AS_MISSION_ENTITY,            0xDC19C288082E586E, "iii",               void,          3)
ADDON_NATIVE(GET_ENTITY_MODEL,                        0xDA76A9F39210D365, "i",                 std::uint32_t, 1)
ADDON_NATIVE(IS_ENTITY_DEAD,                          0x7D5B1F88E7504BBA, "i",                 bool,          1)
ADDON_NATIVE(DELETE_ENTITY,                           0x4CD38C78BD19A497, "p",                 void,          1)
ADDON_NATIVE(DELETE_PED,                              0xCC0EF140F99365C5, "p",                 void,          1)
ADDON_NATIVE(SET_ENTITY_VISIBLE,                      0x1794B4FCC84D812F, "ii",                void,          2)
ADDON_NATIVE(FREEZE_ENTITY_POSITION,                  0x7D9EFB7AD6B19754, "ii",                void,          2)
ADDON_NATIVE(SET_VEHICLE_LIGHTS,                      0x629F0A0E952CAE7D, "ii",                void,          2)
ADDON_NATIVE(SET_VEHICLE_ENGINE_ON,                   0xB64CFA14CB9A2E78, "iii",               void,          3)
ADDON_NATIVE(TASK_WARP_PED_INTO_VEHICLE,              0x9A7D091411C5F684, "iii",               void,          3)
ADDON_NATIVE(WARP_PED_OUT_OF_VEHICLE,                 0xE0B61ED8BB37712F, "i",                 void,          1)
ADDON_NATIVE(UILOG_SET_CACHED_OBJECTIVE,              0xFA233F8FE190514C, "s",                 void,          1)
ADDON_NATIVE(UILOG_PRINT_CACHED_OBJECTIVE,            0xE9990552DEC71600, "",                  void,          0)
ADDON_NATIVE(UILOG_CLEAR_HAS_DISPLAYED_CACHED_OBJECTIVE, 0xA3108D6981A5CADB, "",               void,          0)
ADDON_NATIVE(UILOG_CLEAR_CACHED_OBJECTIVE,            0xDFF0D417277B41F8, "",                  void,          0)
// DRIVER SEAT, CAMERA AND ENGINE SWITCH: the driver figure, the horse, the camera distance,
// the engine with its smoke
ADDON_NATIVE(GET_VEHICLE_PED_IS_IN,                   0x9A9112A0FE9A4713, "ii",                std::int32_t,  2)
ADDON_NATIVE(CLONE_PED,                               0xEF29A16337FACADB, "iiii",              std::int32_t,  4)
ADDON_NATIVE(REQUEST_ANIM_DICT,                       0xA862A2AD321F94B4, "s",                 void,          1)
ADDON_NATIVE(HAS_ANIM_DICT_LOADED,                    0x27FF6FE8009B40CA, "s",                 bool,          1)
ADDON_NATIVE(SET_DECISION_MAKER,                      0x8AE2F981CDDB8FA4, "ii",                void,          2)
ADDON_NATIVE(SET_PED_CAN_BE_KNOCKED_OFF_VEHICLE,      0x7A6535691B477C48, "ii",                void,          2)
ADDON_NATIVE(SET_RAGDOLL_BLOCKING_FLAGS,              0x26695EC767728D84, "ii",                void,          2)
ADDON_NATIVE(SET_BLOCKING_OF_NON_TEMPORARY_EVENTS,    0x9F8AA94D6D97DBF4, "ii",                void,          2)
ADDON_NATIVE(SET_PED_CAN_RAGDOLL,                     0xB128377056A54E2A, "ii",                void,          2)
ADDON_NATIVE(SET_ENTITY_COLLISION,                    0xF66F820909453B8C, "iii",               void,          3)
ADDON_NATIVE(SET_ENTITY_INVINCIBLE,                   0xA5C38736C426FCB8, "ii",                void,          2)
ADDON_NATIVE(CLEAR_PED_TASKS,                         0xE1EF3C1216AFF2CD, "iii",               void,          3)
ADDON_NATIVE(GET_LAST_MOUNT,                          0x4C8B59171957BCF7, "i",                 std::int32_t,  1)
ADDON_NATIVE(DETACH_ENTITY,                           0x64CDE9D6BF8ECAD3, "iii",               void,          3)
ADDON_NATIVE(IS_FIRST_PERSON_CAMERA_ACTIVE,           0xA24C1D341C6E0D53, "iii",               bool,          3)
ADDON_NATIVE(SET_THIRD_PERSON_CAM_ORBIT_DISTANCE_LIMITS_THIS_UPDATE, 0x2126C740A4AC370B, "ff", void,          2)
ADDON_NATIVE(GET_PED_BONE_INDEX,                      0x3F428D08BE5AAE31, "ii",                std::int32_t,  2)
ADDON_NATIVE(GET_PED_BONE_COORDS,                     0x17C07FC640E86B4E, "iifff",             Vector3,       5)
ADDON_NATIVE(SET_GAMEPLAY_CAM_FOLLOW_PED_THIS_UPDATE, 0x82E41D6ADE924FCA, "i",                 void,          1)
ADDON_NATIVE(HAS_NAMED_PTFX_ASSET_LOADED,             0x65BB72F29138F5D6, "i",                 bool,          1)
ADDON_NATIVE(REQUEST_NAMED_PTFX_ASSET,                0xF2B2353BBC0D4E8F, "i",                 void,          1)
ADDON_NATIVE(USE_PARTICLE_FX_ASSET,                   0xA10DB07FC234DD12, "s",                 void,          1)
ADDON_NATIVE(START_PARTICLE_FX_LOOPED_ON_ENTITY,      0xBD41E1440CE39800, "sifffffffiii",      std::int32_t,  12)
ADDON_NATIVE(STOP_PARTICLE_FX_LOOPED,                 0x22970F3A088B133B, "ii",                void,          2)
// clang-format on
