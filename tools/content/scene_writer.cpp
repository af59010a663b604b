/*
 * Compiles a line-based scene description into the bytes of a serialized scene and, as a command,
 * writes them to a folder. SceneParser turns materials, animations and nodes into engine objects
 * and stores them by name in a SceneBuild, which owns them until the bytes exist. References go
 * backwards only: a parent or material must stand earlier in the source than the line that uses
 * it. CompileSceneText then writes the scene roots followed by the animation roots. The first
 * error throws with source name and line, and the objects made so far are freed.
 */
#include "tools/content/scene_writer.h"

#include "engine/scene/q_anim_node.h"
#include "engine/scene/q_scene_classes.h"
#include "engine/scene/q_scene_kinds.h"
#include "engine/scene/q_scene_mesh.h"
#include "engine/scene/q_scene_stream.h"
#include "tools/content/archive_packer.h"
#include "tools/content/source_text.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
using namespace Quarry_lib;

constexpr float kPi = 3.14159265358979f;

// The nodes made so far; the roots own the rest and go with the compiler.
struct SceneBuild
{
    // Also runs when parsing throws, which frees a half-read scene. Attached nodes must not be
    // deleted here as well, or they would be freed twice.
    ~SceneBuild()
    {
        for (qAnimNode* root : animationRoots)
            delete root;
        for (qSceneNode* root : roots)
            delete root;
    }

    std::vector<qSceneNode*> roots;
    std::vector<qAnimNode*> animationRoots;
    // Lookup by name for parents and duplicates. These pointers own nothing, and an entry is added
    // only once its object is complete.
    std::map<std::string, qAnimNode*> animations;
    std::map<std::string, qSceneNode*> nodes;
    // Owned here and used as patterns: a mesh surface receives its own copy, so it does not depend
    // on this map afterwards.
    std::map<std::string, std::unique_ptr<qSceneMeshMaterial>> materials;
    std::string outputName;
};

// Reads the source in one pass. Materials, animations and obj meshes span several lines and fetch
// these themselves through NextLine, so m_in and m_line are shared by the nested methods and move
// on together.
class SceneParser
{
public:
    SceneParser(const std::string& text, const std::string& sourceName) : m_source(sourceName), m_in(text) {}

    void Parse(SceneBuild& build)
    {
        std::vector<std::string> words;
        // Multi-line statements have consumed their lines, including end, when they return, so
        // each round starts on a new statement.
        while (NextLine(words))
        {
            const std::string& kind = words[0];
            if (kind == "output")
            {
                // An empty outputName means none was given yet, which is how a second output line
                // is noticed.
                if (words.size() != 2 || !build.outputName.empty()) Fail("output takes one file name, once");
                build.outputName = words[1];
            }
            else if (kind == "material")
            {
                if (words.size() != 2 || build.materials.count(words[1]) != 0)
                    Fail("material needs a new name");
                build.materials[words[1]] = ParseMaterial(words[1]);
            }
            else if (kind == "animation")
            {
                ParseAnimation(build, words);
            }
            else
            {
                // Other first words are taken as a node kind; ParseNode refuses those that
                // MakeNode does not know.
                ParseNode(build, words);
            }
        }
        if (build.outputName.empty()) Fail("the source names no output");
    }

private:
    [[noreturn]] void Fail(const std::string& why) const
    {
        throw std::runtime_error(m_source + ":" + std::to_string(m_line) + ": " + why);
    }

    // The next line's words without comments; false at the end of the source.
    bool NextLine(std::vector<std::string>& words)
    {
        std::string line;
        while (std::getline(m_in, line))
        {
            // Blank and comment lines count as well, so that messages give the line number an
            // editor shows.
            ++m_line;
            words = Words(line);
            // A comment starts only where a word begins with '#', so a '#' further inside a word,
            // as in wall#2, is kept.
            for (size_t i = 0; i < words.size(); ++i)
                if (words[i][0] == '#')
                {
                    words.resize(i);
                    break;
                }
            if (!words.empty()) return true;
        }
        return false;
    }

    // Accepts a word only if it is one finite number from start to end. For 1.5x, stof uses 3 of 4
    // characters and the word is refused; nan and inf convert but fail the finite test.
    float Number(const std::string& word) const
    {
        size_t used = 0;
        float value = 0.0f;
        try
        {
            value = std::stof(word, &used);
        }
        catch (const std::exception&)
        {
            // A word such as abc throws in stof; with 0 characters used out of 3 it meets the same
            // error message as a partly read word.
            used = 0;
        }
        if (used != word.size() || !std::isfinite(value)) Fail("'" + word + "' is not a number");
        return value;
    }

    // count numbers after words[at]; at moves past them.
    void Numbers(const std::vector<std::string>& words, size_t& at, float* out, size_t count) const
    {
        // The last number sits at at + count and must exist. For translate 1 2 3 with at 0, index
        // 3 lies within the 4 words.
        if (at + count >= words.size()) Fail(words[at] + " takes " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i)
            out[i] = Number(words[at + 1 + i]);
        // at ends on the last number, not behind it, because the callers' loops add the final step
        // to the next option.
        at += count;
    }

    // Reads material lines up to end. The result is owned by the caller, and running out of lines
    // first is an error. A repeated line overwrites what the earlier one set.
    std::unique_ptr<qSceneMeshMaterial> ParseMaterial(const std::string& name)
    {
        auto material = std::make_unique<qSceneMeshMaterial>();
        material->name = name.c_str();
        std::vector<std::string> words;
        while (NextLine(words))
        {
            const std::string& key = words[0];
            // Stays 0 for lines without numbers and is moved by Numbers otherwise, so at + 1 is
            // the count of words used, compared with the line's length below.
            size_t at = 0;
            if (key == "end") return material;
            // A texture line with another number of words does not match here and falls through to
            // the unknown-line error, which is why the check for extra words can leave it out.
            if (key == "texture" && words.size() == 2)
                material->layers[1].textureName = words[1].c_str();
            else if (key == "diffuse" || key == "ambient" || key == "specular" || key == "emissive")
            {
                float c[4];
                Numbers(words, at, c, 4);
                qmVector4& colour = key == "diffuse"    ? material->diffuse
                                    : key == "ambient"  ? material->ambient
                                    : key == "specular" ? material->specular
                                                        : material->emissive;
                colour = {c[0], c[1], c[2], c[3]};
            }
            else if (key == "power")
                Numbers(words, at, &material->power, 1);
            else if (key == "wrap")
                material->layers[1].wrapU = material->layers[1].wrapV = true;
            else if (key == "mirror")
                material->layers[1].mirrorU = material->layers[1].mirrorV = true;
            else if (key == "blend")
                material->alphaBlend = 1;
            else if (key == "wireframe")
                material->wireframe = true;
            else
                Fail("unknown material line '" + key + "'");
            if (at + 1 != words.size() && key != "texture") Fail("extra words after " + key);
        }
        Fail("material " + name + " has no end");
    }

    // An animation node and its keys up to "end". Its name binds it to the scene node of that name when the
    // scene is loaded; a name no scene node has drives nothing.
    void ParseAnimation(SceneBuild& build, const std::vector<std::string>& words)
    {
        if (words.size() < 2) Fail("an animation needs a name");
        const std::string& name = words[1];
        if (build.animations.count(name) != 0) Fail("a second animation named " + name);
        qAnimNode* parent = nullptr;
        bool compress = false;
        for (size_t at = 2; at < words.size(); ++at)
        {
            if (words[at] == "parent")
            {
                // The count is tested before operator[] is used, since operator[] would add a null
                // entry for an unknown name. The animation's own name is registered last, so it
                // cannot be its own parent.
                if (at + 1 >= words.size() || build.animations.count(words[at + 1]) == 0)
                    Fail("parent must name an earlier animation");
                parent = build.animations[words[++at]];
            }
            else if (words[at] == "compress")
                compress = true;
            else
                Fail("unknown option '" + words[at] + "' of an animation");
        }
        // Held by a unique_ptr until it is complete, because Fail throws and the node has no other
        // owner so far.
        std::unique_ptr<qAnimNode> node(new qAnimNode);
        node->SetName(name.c_str());
        auto keys = std::make_unique<qSimpleAnimation>();
        // Key lines need a separate list: words belongs to the caller, and name refers into it.
        std::vector<std::string> line;
        bool ended = false;
        while (!ended && NextLine(line))
        {
            if (line[0] == "end")
            {
                ended = true;
                break;
            }
            if (line[0] != "key" || line.size() < 2) Fail("an animation takes key lines and end");
            const float time = Number(line[1]);
            // The first key may have any time; later ones must be strictly greater, so two keys
            // never share a time.
            if (!(keys->m_keys.Count() == 0) && !(time > keys->m_keys[keys->m_keys.Count() - 1].time))
                Fail("key times must rise");
            qmMatrix44 transform;
            qmMatrix44_Identity(transform);
            // Builds the key's transform from the options in the order they are written, starting
            // from identity. A key with only a time therefore keeps the identity transform.
            for (size_t at = 2; at < line.size(); ++at)
            {
                float v[3];
                qmMatrix44 m;
                qmMatrix44_Identity(m);
                if (line[at] == "translate")
                {
                    Numbers(line, at, v, 3);
                    // Translation goes into row index 3, the same layout ParseNode uses for a
                    // node's local matrix.
                    m(3, 0) = v[0], m(3, 1) = v[1], m(3, 2) = v[2];
                }
                else if (line[at] == "scale")
                {
                    Numbers(line, at, v, 3);
                    m(0, 0) = v[0], m(1, 1) = v[1], m(2, 2) = v[2];
                }
                else if (line[at] == "rotate")
                {
                    if (at + 2 >= line.size()) Fail("rotate takes an axis and degrees");
                    // For rotate y 90, at moves to y here, and Numbers then reads the 90 behind it
                    // and leaves at there.
                    const std::string axis = line[++at];
                    Numbers(line, at, v, 1);
                    m = Rotation(axis, v[0]);
                }
                else
                {
                    Fail("unknown key option '" + line[at] + "'");
                }
                // Multiplied into a separate matrix, so the transform is not overwritten while it
                // is still an input. The order of the factors matters: scaling then moving is not
                // the same as moving then scaling.
                qmMatrix44 product;
                qmMatrix44_Multiply(product, transform, m);
                transform = product;
            }
            qSimpleAnimation::Key* key = keys->InsertKey(time);
            if (key == nullptr) Fail("no memory for a key");
            key->transform = transform;
        }
        // The loop also stops when the source runs out, so only this flag tells a closed animation
        // from a cut-off one.
        if (!ended) Fail("animation " + name + " has no end");
        if ((keys->m_keys.Count() == 0)) Fail("animation " + name + " has no keys");
        if (compress)
        {
            // The spline replaces the keys in the node. The keys stay with their unique_ptr and
            // are freed on return, whereas without compress they are handed to the node
            // themselves.
            auto spline = std::make_unique<qSplineAnimation>();
            if (!spline->Compress(*keys, kqAnimationSampleRate, kqAnimationTolerance))
                Fail("animation " + name + " could not be compressed");
            node->SetAnimation(spline.release());
        }
        else
        {
            node->SetAnimation(keys.release());
        }
        // From here on the parent or the list of roots is responsible for the node; attaching
        // comes last so that a failed animation never joins the tree.
        qAnimNode* made = node.release();
        if (parent != nullptr)
            parent->BranchAttach(made);
        else
            build.animationRoots.push_back(made);
        build.animations[name] = made;
    }

    // Returns a new object that the caller must own, or null for an unknown kind, which ParseNode
    // reports as an unknown line.
    static qSceneNode* MakeNode(const std::string& kind)
    {
        if (kind == "null") return new qSceneNull;
        if (kind == "group") return new qSceneGroup;
        if (kind == "dummy") return new qSceneDummy;
        if (kind == "bone") return new qSceneBone;
        if (kind == "shape") return new qSceneShape;
        if (kind == "camera") return new qSceneCamera;
        if (kind == "light") return new qSceneLight;
        if (kind == "mesh") return new qSceneMesh;
        return nullptr;
    }

    // Reads one node line: kind, name, then options from left to right. Transforms add up in that
    // order, while the parent is only noted and attached after the loop, so its place on the line
    // does not matter.
    void ParseNode(SceneBuild& build, const std::vector<std::string>& words)
    {
        if (words.size() < 2) Fail("a node needs a kind and a name");
        std::unique_ptr<qSceneNode> node(MakeNode(words[0]));
        if (node == nullptr) Fail("unknown line '" + words[0] + "'");
        const std::string& name = words[1];
        if (build.nodes.count(name) != 0) Fail("a second node named " + name);
        // These two carry mesh options given before the geometry. They are cleared for each node,
        // or a mesh would inherit the material of the one before it.
        m_material = nullptr;
        m_twoSided = false;
        node->SetName(name.c_str());
        qSceneNode* parent = nullptr;
        bool geometry = false;
        for (size_t at = 2; at < words.size(); ++at)
        {
            const std::string& key = words[at];
            float v[6];
            if (key == "parent")
            {
                if (at + 1 >= words.size() || build.nodes.count(words[at + 1]) == 0)
                    Fail("parent must name an earlier node");
                parent = build.nodes[words[++at]];
            }
            else if (key == "translate" || key == "scale")
            {
                Numbers(words, at, v, 3);
                qmMatrix44 m;
                qmMatrix44_Identity(m);
                if (key == "translate")
                    m(3, 0) = v[0], m(3, 1) = v[1], m(3, 2) = v[2];
                else
                    m(0, 0) = v[0], m(1, 1) = v[1], m(2, 2) = v[2];
                // Each transform option multiplies into the local matrix, so several may be given
                // and their order counts.
                Apply(*node, m);
            }
            else if (key == "rotate")
            {
                if (at + 2 >= words.size()) Fail("rotate takes an axis and degrees");
                const std::string axis = words[++at];
                Numbers(words, at, v, 1);
                Apply(*node, Rotation(axis, v[0]));
            }
            else if (key == "property")
            {
                if (at + 2 >= words.size()) Fail("property takes a name and a value");
                node->m_properties.Add({words[at + 1].c_str(), words[at + 2].c_str()});
                // at goes to the value, and the loop's increment then passes it.
                at += 2;
            }
            else if (!KindOption(build, *node, words, at, geometry))
            {
                Fail("unknown option '" + key + "' of a " + words[0]);
            }
        }
        if (auto* mesh = dynamic_cast<qSceneMesh*>(node.get()))
        {
            if (!geometry) Fail("a mesh needs box, sphere, plane or obj");
            // Set after the options, when the surface is in place. The box is not read here; the
            // call is made for its effect on the mesh before it is written.
            mesh->m_boundsDirty = true;
            qmAABox box;
            mesh->GetBounds(box);
        }
        qSceneNode* made = node.release();
        if (parent != nullptr)
            parent->BranchAttach(made);
        else
            build.roots.push_back(made);
        build.nodes[name] = made;
    }

    // Uses a separate output matrix because node.m_local is one of the factors.
    static void Apply(qSceneNode& node, const qmMatrix44& m)
    {
        qmMatrix44 out;
        qmMatrix44_Multiply(out, node.m_local, m);
        node.m_local = out;
    }

    // Builds a rotation in the plane of the two axes a and b that the named axis leaves fixed. For
    // z and 90 degrees, a is 0 and b is 1, so m(0, 1) is 1, m(1, 0) is -1 and the diagonal entries
    // of both are about 0.
    qmMatrix44 Rotation(const std::string& axis, float degrees) const
    {
        const float c = std::cos(degrees * kPi / 180.0f);
        const float s = std::sin(degrees * kPi / 180.0f);
        int a = 0, b = 0;
        if (axis == "x")
            a = 1, b = 2;
        else if (axis == "y")
            a = 2, b = 0;
        else if (axis == "z")
            a = 0, b = 1;
        else
            Fail("rotate takes x, y or z");
        qmMatrix44 m;
        qmMatrix44_Identity(m);
        m(a, a) = c;
        m(a, b) = s;
        m(b, a) = -s;
        m(b, b) = c;
        return m;
    }

    // Handles the options that depend on the node's class. On true, at stands on the last word
    // used; on false, nothing was consumed and the caller reports the word.
    bool KindOption(SceneBuild& build, qSceneNode& node, const std::vector<std::string>& words, size_t& at,
                    bool& geometry)
    {
        // Bound to the option word itself, so it keeps its value when at moves on.
        const std::string& key = words[at];
        float v[6];
        if (auto* dummy = dynamic_cast<qSceneDummy*>(&node); dummy != nullptr && key == "box")
        {
            Numbers(words, at, v, 6);
            dummy->m_box.min = {v[0], v[1], v[2]};
            dummy->m_box.max = {v[3], v[4], v[5]};
            return true;
        }
        if (auto* bone = dynamic_cast<qSceneBone*>(&node); bone != nullptr && key == "box")
        {
            Numbers(words, at, v, 6);
            bone->m_box.min = {v[0], v[1], v[2]};
            bone->m_box.max = {v[3], v[4], v[5]};
            return true;
        }
        if (auto* shape = dynamic_cast<qSceneShape*>(&node); shape != nullptr && key == "point")
        {
            Numbers(words, at, v, 3);
            shape->m_points.Add({v[0], v[1], v[2]});
            return true;
        }
        if (auto* camera = dynamic_cast<qSceneCamera*>(&node))
        {
            float* target = key == "fov"    ? &camera->m_fov
                            : key == "near" ? &camera->m_near
                            : key == "far"  ? &camera->m_far
                                            : nullptr;
            // Cameras have no other options, so the search through the classes can end here.
            if (target == nullptr) return false;
            Numbers(words, at, target, 1);
            return true;
        }
        if (auto* light = dynamic_cast<qSceneLight*>(&node))
        {
            if (key == "type")
            {
                // A missing word gives an empty type, which matches no name and ends in the same
                // error as a wrong one.
                const std::string type = at + 1 < words.size() ? words[++at] : "";
                light->m_type = type == "spot"          ? qSceneLight::kSpot
                                : type == "directional" ? qSceneLight::kDirectional
                                : type == "point"       ? qSceneLight::kPoint
                                                        : 0u;
                if (light->m_type == 0) Fail("a light's type is spot, directional or point");
                return true;
            }
            if (key == "colour")
            {
                Numbers(words, at, v, 4);
                light->m_colour = {v[0], v[1], v[2], v[3]};
                return true;
            }
            if (key == "inner" || key == "outer")
            {
                Numbers(words, at, key == "inner" ? &light->m_innerAngle : &light->m_outerAngle, 1);
                return true;
            }
            return false;
        }
        if (auto* mesh = dynamic_cast<qSceneMesh*>(&node))
            return MeshOption(build, *mesh, words, at, geometry);
        return false;
    }

    // Material, two-sided and the geometry may come in any order: the first two change surfaces
    // that exist already and are also remembered for one made later.
    bool MeshOption(SceneBuild& build, qSceneMesh& mesh, const std::vector<std::string>& words, size_t& at,
                    bool& geometry)
    {
        const std::string& key = words[at];
        float v[3];
        if (key == "material")
        {
            if (at + 1 >= words.size() || build.materials.count(words[at + 1]) == 0)
                Fail("material must name an earlier material");
            // The map keeps the material at a fixed address, so the pointer stays valid for the
            // rest of the node line.
            m_material = build.materials[words[++at]].get();
            for (qSceneMeshSurface& surface : mesh.m_surfaceList)
                surface.m_material = std::make_unique<qSceneMeshMaterial>(*m_material);
            return true;
        }
        if (key == "two-sided")
        {
            for (qSceneMeshSurface& surface : mesh.m_surfaceList)
                surface.m_cullMode = 2;
            m_twoSided = true;
            return true;
        }
        if (key != "box" && key != "sphere" && key != "plane" && key != "obj") return false;
        // Checked before the shape's numbers are read, so mesh m box 1 1 1 plane 2 2 fails at
        // plane.
        if (geometry) Fail("a mesh takes one geometry");
        geometry = true;
        qSceneMeshSurface surface;
        surface.m_flags = QMESH_SURFACE_TRIANGLE_LIST;
        if (key == "box")
        {
            Numbers(words, at, v, 3);
            Box(surface, v);
        }
        else if (key == "sphere")
        {
            Numbers(words, at, v, 3);
            // Indices have 16 bits, which sets the vertex limit. 254 rings and 255 segments give
            // 255 * 256 = 65280 vertices and pass; 255 by 255 gives 65536 and fails. The test is
            // made on floats, so huge numbers are refused before the casts to int.
            if (v[1] < 2 || v[2] < 3 || (v[1] + 1) * (v[2] + 1) > 65535)
                Fail("a sphere takes at least 2 rings and 3 segments, and at most 65535 vertices");
            Sphere(surface, v[0], static_cast<int>(v[1]), static_cast<int>(v[2]));
        }
        else if (key == "plane")
        {
            Numbers(words, at, v, 2);
            Plane(surface, v[0], v[1]);
        }
        else
        {
            // The vertices and faces come from the lines below the node line. Options after obj on
            // the node line itself are handled once this returns.
            Obj(surface);
        }
        // Applies what was given ahead of the geometry; later options reach the surface through
        // the mesh's list.
        if (m_material != nullptr) surface.m_material = std::make_unique<qSceneMeshMaterial>(*m_material);
        if (m_twoSided) surface.m_cullMode = 2;
        mesh.m_surfaceList.Add(surface);
        return true;
    }

    // Vertex colours are set to 1.0 in each component, as the source has no way to give them.
    static void AddVertex(qSceneMeshSurface& s, qSceneFloat3 p, qSceneFloat3 n, float u, float v)
    {
        qSceneMeshVertex vertex;
        vertex.position = p;
        vertex.normal = n;
        for (float& c : vertex.colour)
            c = 1.0f;
        vertex.u = u;
        vertex.v = v;
        s.m_vertices.Add(vertex);
    }

    // The cast keeps 16 bits, so callers must stay within 65535 vertices; the limits for sphere
    // and obj see to that.
    static void AddTriangle(qSceneMeshSurface& s, int a, int b, int c)
    {
        for (int i : {a, b, c})
            s.m_indices.Add(static_cast<uint16_t>(i));
    }

    // Makes six separate faces of four vertices, 24 in all with 36 indices. Corners are not shared
    // between faces, because each face needs its own normal and texture coordinates.
    static void Box(qSceneMeshSurface& s, const float* sides)
    {
        const float h[3] = {sides[0] / 2, sides[1] / 2, sides[2] / 2};
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {1.0f, -1.0f})
            {
                // The other two axes in cyclic order: for axis 1 they are 2 and 0. This order
                // makes u cross w point along the positive axis.
                const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                const int first = s.m_vertices.Count();
                for (int corner = 0; corner < 4; ++corner)
                {
                    float p[3], n[3] = {0, 0, 0};
                    p[axis] = sign * h[axis];
                    // Bit 0 of the corner picks the side along u and bit 1 the side along w, so
                    // corner 2 is low in u and high in w.
                    p[u] = ((corner & 1) != 0 ? 1 : -1) * h[u];
                    // The extra sign mirrors w on the negative face. This turns the winding round
                    // together with the normal, so one index pattern serves both faces.
                    p[w] = ((corner & 2) != 0 ? 1 : -1) * h[w] * sign;
                    n[axis] = sign;
                    AddVertex(s, {p[0], p[1], p[2]}, {n[0], n[1], n[2]}, (corner & 1) ? 1.0f : 0.0f,
                              (corner & 2) ? 1.0f : 0.0f);
                }
                AddTriangle(s, first, first + 1, first + 2);
                AddTriangle(s, first + 2, first + 1, first + 3);
            }
    }

    // Lays the vertices out as a grid of rings + 1 rows from the top at +y to the bottom, with
    // segments + 1 in a row. With 2 rings and 3 segments that is 3 * 4 = 12 vertices.
    static void Sphere(qSceneMeshSurface& s, float radius, int rings, int segments)
    {
        for (int i = 0; i <= rings; ++i)
        {
            const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
            // The last column repeats the place of the first but has u = 1 instead of 0, so the
            // texture does not run backwards across the closing strip.
            for (int j = 0; j <= segments; ++j)
            {
                const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
                const qSceneFloat3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                                     std::sin(theta) * std::sin(phi)};
                AddVertex(s, {n.x * radius, n.y * radius, n.z * radius}, n,
                          static_cast<float>(j) / static_cast<float>(segments),
                          static_cast<float>(i) / static_cast<float>(rings));
            }
        }
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segments; ++j)
            {
                const int a = i * (segments + 1) + j;
                const int b = a + segments + 1;
                AddTriangle(s, a, b, a + 1);
                AddTriangle(s, a + 1, b, b + 1);
            }
    }

    // Lies flat at y = 0, centred on the origin. Width 4 and depth 2 give corners from (-2, 0, -1)
    // to (2, 0, 1). Both triangles wind so that their edge cross product points up, like the
    // normal.
    static void Plane(qSceneMeshSurface& s, float width, float depth)
    {
        const float x = width / 2, z = depth / 2;
        AddVertex(s, {-x, 0, -z}, {0, 1, 0}, 0, 0);
        AddVertex(s, {x, 0, -z}, {0, 1, 0}, 1, 0);
        AddVertex(s, {-x, 0, z}, {0, 1, 0}, 0, 1);
        AddVertex(s, {x, 0, z}, {0, 1, 0}, 1, 1);
        AddTriangle(s, 0, 2, 1);
        AddTriangle(s, 1, 2, 3);
    }

    // Vertices and faces up to "end"; each vertex's normal is the sum of its faces' normals.
    void Obj(qSceneMeshSurface& s)
    {
        std::vector<std::string> words;
        while (NextLine(words))
        {
            if (words[0] == "end")
            {
                for (qSceneMeshVertex& v : s.m_vertices)
                {
                    // The sums can have any length, so they are brought to unit length once the
                    // last face has been added.
                    qmVector3 n{v.normal.x, v.normal.y, v.normal.z};
                    qmVector3_Normalise(n);
                    v.normal = {n.x, n.y, n.z};
                }
                if (s.m_indices.IsEmpty()) Fail("an obj mesh without faces");
                return;
            }
            if (words[0] == "v")
            {
                // Five words would mean a u without a v, so only 4 or 6 are accepted. Without a
                // pair both stay 0.
                if (words.size() != 4 && words.size() != 6) Fail("v takes x y z and an optional u v");
                float p[5] = {0, 0, 0, 0, 0};
                for (size_t i = 1; i < words.size(); ++i)
                    p[i - 1] = Number(words[i]);
                if (s.m_vertices.Count() >= 65535) Fail("more than 65535 vertices");
                // The normal starts at zero because the faces add to it.
                AddVertex(s, {p[0], p[1], p[2]}, {0, 0, 0}, p[3], p[4]);
            }
            else if (words[0] == "f")
            {
                if (words.size() < 4) Fail("a face takes at least three vertices");
                std::vector<int> corners;
                for (size_t i = 1; i < words.size(); ++i)
                {
                    const float n = Number(words[i]);
                    // Vertex numbers start at 1 and may refer only to vertices read so far. The
                    // floor test refuses 2.5, and a float holds whole numbers of this size
                    // exactly.
                    if (n < 1 || n > static_cast<float>(s.m_vertices.Count()) || n != std::floor(n))
                        Fail("a face names vertex " + words[i] + " of " +
                             std::to_string(s.m_vertices.Count()));
                    corners.push_back(static_cast<int>(n) - 1);
                }
                // Splits the face into a fan around its first corner: five corners 0 to 4 give 0 1
                // 2, 0 2 3 and 0 3 4. This suits convex faces.
                for (size_t i = 2; i < corners.size(); ++i)
                {
                    AddTriangle(s, corners[0], corners[i - 1], corners[i]);
                    // Pointers into the vertex list stay valid here because no vertex is added
                    // while a face is handled.
                    qSceneMeshVertex* v[3] = {&s.m_vertices[corners[0]], &s.m_vertices[corners[i - 1]],
                                              &s.m_vertices[corners[i]]};
                    const qmVector3 e1{v[1]->position.x - v[0]->position.x,
                                       v[1]->position.y - v[0]->position.y,
                                       v[1]->position.z - v[0]->position.z};
                    const qmVector3 e2{v[2]->position.x - v[0]->position.x,
                                       v[2]->position.y - v[0]->position.y,
                                       v[2]->position.z - v[0]->position.z};
                    // The cross product of the two edges, left unscaled: its length is twice the
                    // triangle's area, so large triangles weigh more in a shared normal. Edges (0,
                    // 0, 1) and (1, 0, 0) give (0, 1, 0).
                    const qSceneFloat3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                                         e1.x * e2.y - e1.y * e2.x};
                    for (qSceneMeshVertex* corner : v)
                        corner->normal = {corner->normal.x + n.x, corner->normal.y + n.y,
                                          corner->normal.z + n.z};
                }
            }
            else
            {
                Fail("an obj mesh takes v, f and end");
            }
        }
        Fail("an obj mesh has no end");
    }

    std::string m_source;
    std::istringstream m_in;
    int m_line = 0;
    // Points into build.materials and owns nothing; null while the current mesh has no material.
    const qSceneMeshMaterial* m_material = nullptr;
    bool m_twoSided = false;
};

} // namespace

// Returns the output name from the source with the written bytes. The objects are needed only
// until Write is done and go with build on return.
CompiledScene CompileSceneText(const std::string& text, const std::string& sourceName)
{
    qScene_RegisterClasses();
    SceneBuild build;
    SceneParser(text, sourceName).Parse(build);
    // Borrowed pointers in the order they are written, scene roots first. Children are not listed,
    // since they hang below their roots.
    std::vector<qObject*> roots(build.roots.begin(), build.roots.end());
    roots.insert(roots.end(), build.animationRoots.begin(), build.animationRoots.end());
    qSceneMemoryStream out;
    if (!qSceneSerialStream::Write(out, roots.data(), static_cast<int32_t>(roots.size())))
        throw std::runtime_error(sourceName + ": the scene could not be written");
    return {build.outputName, out.Bytes()};
}

int RunSceneCommand(const std::vector<std::string>& args)
{
    // Options are looked for before the arguments are counted, so that an unknown one is named
    // instead of being reported as a wrong count.
    for (const std::string& a : args)
        if (a.rfind("--", 0) == 0) throw std::invalid_argument("scene: unknown option " + a);
    if (args.size() != 2) throw std::invalid_argument("scene: expected a source and an output folder");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error(args[0] + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The source is compiled in full before the folder is touched, so a faulty source creates
    // neither folder nor file.
    const CompiledScene scene = CompileSceneText(text.str(), args[0]);
    const std::filesystem::path folder(args[1]);
    std::filesystem::create_directories(folder);
    WriteFileAtomically(folder / scene.outputName, scene.bytes);
    return 0;
}
} // namespace content
