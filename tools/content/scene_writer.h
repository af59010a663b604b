// Readable scene sources (data/scenes/*.txt), compiled into scene files by `tolvane-content scene` with the
// engine's own scene classes and stream.
//
//   # a comment
//   output <file name>                   the scene file to write (once)
//   material <name>                      a material, its lines up to "end":
//       texture <name>                   the base texture (layer 1), e.g. ART\pitch
//       diffuse|ambient|specular|emissive <r> <g> <b> <a>
//       power <p>
//       wrap | mirror                    the base texture's address mode (clamp without either)
//       blend | wireframe
//   end
//   <kind> <name> [options...]           a node; kinds: null group dummy bone shape camera light mesh
//   animation <name> [parent <animation>] [compress]
//       key <time> [translate <x> <y> <z>] [rotate x|y|z <degrees>] [scale <x> <y> <z>]
//   end                                  an animation node and its key frames (times rising), the key's
//                                        transform built in the order written. The node drives the scene
//                                        node of the same name (bound by name when the scene is loaded, see
//                                        qAnimNode_BindTargets); compress fits the keys into splines.
//
// Options of every node: parent <name> (an earlier node; without it the node is a root of the file),
// scale <x> <y> <z>, rotate x|y|z <degrees>, translate <x> <y> <z> (applied in the order written),
// property <name> <value>. Of dummies and bones: box <x0> <y0> <z0> <x1> <y1> <z1>. Of shapes: point <x> <y>
// <z>, repeated. Of cameras: fov, near, far <value>. Of lights: type spot|directional|point,
// colour <r> <g> <b> <a>, inner <degrees>, outer <degrees>. Of meshes: material <name>, two-sided, and the
// geometry: box <x> <y> <z> (a box of those sides), sphere <radius> <rings> <segments>, plane <width>
// <depth> (in y = 0, facing up), or obj, whose lines up to "end" are "v <x> <y> <z> [<u> <v>]" and
// "f <a> <b> <c>..." (vertices counted from 1; a face of more than three is a fan).
//
// Any fault of the source throws std::runtime_error naming the source and the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct CompiledScene
{
    std::string outputName;
    std::vector<uint8_t> bytes;
};

CompiledScene CompileSceneText(const std::string& text, const std::string& sourceName);

// `tolvane-content scene <source> <output folder>`.
int RunSceneCommand(const std::vector<std::string>& args);
} // namespace content
