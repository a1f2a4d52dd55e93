// Where the game's camera looks, and the pictures a session saves of what it shows.
#include "script/Verbs.h"

#include "pictures/Pictures.h"

namespace standin::verbs {

// Each row gives a verb's name, its fewest and most words, the check of those words, which returns
// an error text or an empty one, and what it does when played. The players here return true even
// when a picture fails: that goes to the log and the session carries on.
std::vector<Verb> CameraAndPictureVerbs() {
    return {
        {"camera", 3, 3, NeedNumbers,
         [](const ScriptCommand& c, Context& x) {
             x.world.camera.pitch = Number(c.words[0]);
             x.world.camera.roll = Number(c.words[1]);
             x.world.camera.yaw = Number(c.words[2]);
             return true;
         }},
        {"camera-at", 1, 3,
         [](const ScriptCommand& c) {
             // The row allows one to three words, but only one or three make sense: a single word
             // has to be "player", three have to be numbers, and two get the error text below.
             if (c.words.size() == 1) {
                 return OneOf(c.words[0], {"player"}, "camera position");
             }
             return c.words.size() == 3 ? NeedNumbers(c)
                                        : std::string("camera-at takes x y z or player");
         },
         [](const ScriptCommand& c, Context& x) {
             // "camera-at player" only clears the flag; the point set earlier stays in `position`,
             // so `positionSet` has to be asked before it is used.
             x.world.camera.positionSet = c.words.size() == 3;
             if (x.world.camera.positionSet) {
                 x.world.camera.position = Point(c);
             }
             return true;
         }},
        {"picture", 1, 1, NoCheck,
         [](const ScriptCommand& c, Context& x) {
             // Without a picture folder the verb does nothing and still succeeds, so one script
             // serves runs with and without pictures.
             if (x.run.pictureFolder.empty()) {
                 return true;
             }
             const std::string svg = x.run.pictureFolder + "/" + c.words[0] + ".svg";
             std::string png;
             std::set<std::string> unknown;
             if (SaveHudPicture(x.world, svg, png, unknown)) {
                 x.log << "picture: " << svg << (png.empty() ? "" : " and " + png) << "\n";
                 for (const std::string& texture : unknown) {
                     // insert() tells whether the name was new to the run's set, so a texture that
                     // turns up in many pictures is reported once.
                     if (x.run.texturesWithoutLook.insert(texture).second) {
                         x.log << "picture: no look for the texture " << texture
                               << " in standin/pictures/textures.json: painted as its tint\n";
                     }
                 }
             } else {
                 x.log << x.where << "cannot write " << svg << "\n";
             }
             return true;
         }},
        {"vehicle-picture", 1, 1, NoCheck,
         [](const ScriptCommand& c, Context& x) {
             if (x.run.pictureFolder.empty()) {
                 return true;
             }
             // A session may have no readable config, and the layout then gets a null pointer. The
             // pointer leads into this local, which therefore has to outlive the call below.
             const auto config = ReadSessionConfig(x.session);
             const std::string svg = x.run.pictureFolder + "/" + c.words[0] + ".svg";
             std::string png, error;
             if (SaveVehiclePicture(x.world, config ? &*config : nullptr, svg, png, error)) {
                 x.log << "picture: " << svg << (png.empty() ? "" : " and " + png) << "\n";
             } else {
                 x.log << x.where << "no vehicle picture: " << error << "\n";
             }
             return true;
         }},
    };
}

}  // namespace standin::verbs
