// What the natives that use streamed assets ask of their streaming.
#pragma once

#include <string>

namespace standin {

// Whether the particle asset of this name has been requested and has had its frames.
bool ParticleAssetLoaded(const std::string& name);
// Whether the animation dictionary of this name has been requested and has had its frames.
bool AnimDictionaryLoaded(const std::string& name);
// Whether the texture dictionary of this name has been requested and has had its frames.
bool TextureDictionaryLoaded(const std::string& name);

}  // namespace standin
