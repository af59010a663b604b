// The mesh programs as HLSL text, one per combination of lighting inputs, and the two caches that keep each
// combination for the rest of the run. The first line of every generated text states its combination: the
// software device's compile step reads it to choose and bind its native program, and refuses a text
// without one.
#include "engine/core/q_log.h"
#include "engine/render/qr_mesh_shader.h"

#include <cstdarg>
#include <cstdio>
#include <new>

namespace Quarry_lib
{
namespace
{

// Finders search a cache for an entry whose inputs match and, on a miss, pass the same inputs to
// the builders, which generate the text, construct the shader object from it and store the entry.
// A text grows in two strings, declarations and body, because each light adds to both; they are
// joined declarations first. Both stages share the lighting functions and the light appender,
// which hands out constant registers in sequence. In the vertex program the bone palette follows
// the last light, so its register differs between combinations and is returned with the shader.
const char kVertexDeclarations[] = "struct VS_INPUT\n{\n"
                                   "  float4 vPosition     : POSITION;\n"
                                   "  float3 vNormal       : NORMAL;\n"
                                   "  float4 vColour       : COLOR0;\n"
                                   "  float4 vBlendWeights : BLENDWEIGHT;\n"
                                   "  float4 vBlendIndices : BLENDINDICES;\n"
                                   "  float2 vTex0         : TEXCOORD0;\n"
                                   "};\n\n"
                                   "struct VS_OUTPUT\n{\n"
                                   "  float4 vPosition : POSITION;\n"
                                   "  float4 vDiffuse  : COLOR0;\n"
                                   "  float4 vSpecular : COLOR1;\n"
                                   "  float2 vTex0     : TEXCOORD0;\n"
                                   "  float3 vNormal   : TEXCOORD1;\n"
                                   "  float3 vWorldPos : TEXCOORD2;\n"
                                   "  float2 vTex3     : TEXCOORD3;\n"
                                   "  float  vFog      : FOG;\n"
                                   "};\n\n"
                                   "struct COLOR_PAIR\n{\n"
                                   "  float4 Color     : COLOR0;\n"
                                   "  float4 ColorSpec : COLOR1;\n"
                                   "};\n\n"
                                   "float4x4 wvp_matrix:                      register(c0);\n"
                                   "float4   mat_ambient_col:                 register(c4);\n"
                                   "float4   mat_diffuse_col:                 register(c5);\n"
                                   "float4   mat_specular_col:                register(c6);\n"
                                   "float4   mat_power:                       register(c7);\n"
                                   "float3   view_pos:                        register(c8);\n"
                                   "float4   c_shc[7]:                        register(c9);\n"
                                   "float4x4 shadow_wvp_matrix:               register(c17);\n"
                                   "float4x4 w_matrix:                        register(c21);\n"
                                   "float4   fogparam:                        register(c25);\n\n";

// The semantics pair with VS_OUTPUT: TEXCOORD1 carries the normal and TEXCOORD2 the world
// position, so a change to either struct must be made in both. Registers c0 to c2 are taken here,
// which means the pixel stage's first light register has to lie above c2.
const char kPixelDeclarations[] = "struct PS_INPUT\n{\n"
                                  "  float4 colour   : COLOR0;\n"
                                  "  float4 specular : COLOR1;\n"
                                  "  float2 texcoord : TEXCOORD0;\n"
                                  "  float3 normal   : TEXCOORD1;\n"
                                  "  float3 worldPos : TEXCOORD2;\n"
                                  "};\n\n"
                                  "sampler base_map : register(s0);\n\n"
                                  "struct COLOR_PAIR\n{\n"
                                  "  float4 Color     : COLOR0;\n"
                                  "  float4 ColorSpec : COLOR1;\n"
                                  "};\n\n"
                                  "float4   mat_power:                       register(c0);\n"
                                  "float3   view_pos:                        register(c1);\n"
                                  "float4   mat_diffuse_col:                 register(c2);\n\n";

// Needs COLOR_PAIR, so it must follow one of the two declaration blocks. The NoSpec forms still
// set ColorSpec to 0, which lets the same accumulation lines follow either form. Attenuation is 1
// / (x + y*d + z*d*d): with (1, 0, 0.25) and d = 2 it is 0.5. The spot cone scales that by where
// rho falls between lightSpot.y and lightSpot.x: for x = 0.9, y = 0.8 and rho = 0.85 the fraction
// is 0.5, and an exponent z of 2 makes it 0.25.
const char kFunctions[] =
    "float3 SphericalHarmonicsEvaluate( float3 normal, float4 shc[7] )\n{\n"
    "  float4 n = float4( normal, 1 );\n"
    "  float3 linearPart = float3( dot( n, shc[0] ), dot( n, shc[1] ), dot( n, shc[2] ) );\n"
    "  float4 q = normal.xyzz * normal.yzzx;\n"
    "  float3 quadPart = float3( dot( q, shc[3] ), dot( q, shc[4] ), dot( q, shc[5] ) );\n"
    "  float3 lastPart = shc[6].rgb * ( normal.x * normal.x - normal.y * normal.y );\n"
    "  return linearPart + quadPart + lastPart;\n}\n\n"
    "COLOR_PAIR DoDirLight( float matPower, float3 lightDir, float4 lightAmbient, float4 lightDiffuse,\n"
    "                       float4 lightSpecular, float3 N, float3 V )\n{\n"
    "  COLOR_PAIR Out;\n  float3 Lv = -lightDir;\n  float NdotL = dot( N, Lv );\n"
    "  Out.Color = lightAmbient;\n  Out.ColorSpec = 0;\n"
    "  if ( NdotL > 0.f )\n  {\n    Out.Color += NdotL * lightDiffuse;\n"
    "    float3 H = normalize( Lv + V );\n"
    "    Out.ColorSpec = pow( max( 0, dot( H, N ) ), matPower ) * lightSpecular;\n  }\n"
    "  return Out;\n}\n\n"
    "COLOR_PAIR DoDirLightNoSpec( float matPower, float3 lightDir, float4 lightAmbient, float4 "
    "lightDiffuse,\n"
    "                             float3 N, float3 V )\n{\n"
    "  COLOR_PAIR Out;\n  float3 Lv = -lightDir;\n  float NdotL = dot( N, Lv );\n"
    "  Out.Color = lightAmbient;\n  Out.ColorSpec = 0;\n"
    "  if ( NdotL > 0.f )\n    Out.Color += NdotL * lightDiffuse;\n"
    "  return Out;\n}\n\n"
    "COLOR_PAIR DoPointLight( float matPower, float3 lightPos, float lightRange, float3 lightAtten,\n"
    "                         float4 lightAmbient, float4 lightDiffuse, float4 lightSpecular,\n"
    "                         float3 vPosition, float3 N, float3 V )\n{\n"
    "  COLOR_PAIR Out;\n  float3 Lv = normalize( lightPos - vPosition );\n"
    "  float d = length( lightPos - vPosition );\n  float NdotL = dot( N, Lv );\n"
    "  Out.Color = lightAmbient;\n  Out.ColorSpec = 0;\n"
    "  if ( NdotL >= 0.f && d <= lightRange )\n  {\n"
    "    float a = 1 / ( lightAtten.x + lightAtten.y * d + lightAtten.z * d * d );\n"
    "    Out.Color = ( lightAmbient + NdotL * lightDiffuse ) * a;\n"
    "    float3 H = ( Lv + V ) * 0.5f;\n"
    "    Out.ColorSpec = pow( max( 0, dot( H, N ) ), matPower ) * lightSpecular * a;\n  }\n"
    "  return Out;\n}\n\n"
    "COLOR_PAIR DoPointLightNoSpec( float matPower, float3 lightPos, float lightRange, float3 lightAtten,\n"
    "                               float4 lightAmbient, float4 lightDiffuse, float3 vPosition, float3 N,\n"
    "                               float3 V )\n{\n"
    "  COLOR_PAIR Out;\n  float3 Lv = normalize( lightPos - vPosition );\n"
    "  float d = length( lightPos - vPosition );\n  float NdotL = dot( N, Lv );\n"
    "  Out.Color = lightAmbient;\n  Out.ColorSpec = 0;\n"
    "  if ( NdotL >= 0.f && d <= lightRange )\n  {\n"
    "    float a = 1 / ( lightAtten.x + lightAtten.y * d + lightAtten.z * d * d );\n"
    "    Out.Color = ( lightAmbient + NdotL * lightDiffuse ) * a;\n  }\n"
    "  return Out;\n}\n\n"
    "COLOR_PAIR DoSpotLight( float matPower, float3 lightPos, float3 lightDir, float lightRange,\n"
    "                        float3 lightAtten, float3 lightSpot, float4 lightAmbient, float4 lightDiffuse,\n"
    "                        float4 lightSpecular, float3 vPosition, float3 N, float3 V )\n{\n"
    "  COLOR_PAIR Out;\n  float3 Lv = normalize( lightPos - vPosition );\n"
    "  float d = length( lightPos - vPosition );\n  float NdotL = dot( N, Lv );\n"
    "  Out.Color = lightAmbient;\n  Out.ColorSpec = 0;\n"
    "  if ( NdotL >= 0.f && d <= lightRange )\n  {\n"
    "    float rho = dot( -lightDir, Lv );\n"
    "    float a = 1 / ( lightAtten.x + lightAtten.y * d + lightAtten.z * d * d );\n"
    "    a *= pow( saturate( ( rho - lightSpot.y ) / ( lightSpot.x - lightSpot.y ) ), lightSpot.z );\n"
    "    Out.Color = ( lightAmbient + NdotL * lightDiffuse ) * a;\n"
    "    float3 H = ( Lv + V ) * 0.5f;\n"
    "    Out.ColorSpec = pow( max( 0, dot( H, N ) ), matPower ) * lightSpecular * a;\n  }\n"
    "  return Out;\n}\n\n"
    "COLOR_PAIR DoSpotLightNoSpec( float matPower, float3 lightPos, float3 lightDir, float lightRange,\n"
    "                              float3 lightAtten, float3 lightSpot, float4 lightAmbient,\n"
    "                              float4 lightDiffuse, float3 vPosition, float3 N, float3 V )\n{\n"
    "  COLOR_PAIR Out;\n  float3 Lv = normalize( lightPos - vPosition );\n"
    "  float d = length( lightPos - vPosition );\n  float NdotL = dot( N, Lv );\n"
    "  Out.Color = lightAmbient;\n  Out.ColorSpec = 0;\n"
    "  if ( NdotL >= 0.f && d <= lightRange )\n  {\n"
    "    float rho = dot( -lightDir, Lv );\n"
    "    float a = 1 / ( lightAtten.x + lightAtten.y * d + lightAtten.z * d * d );\n"
    "    a *= pow( saturate( ( rho - lightSpot.y ) / ( lightSpot.x - lightSpot.y ) ), lightSpot.z );\n"
    "    Out.Color = ( lightAmbient + NdotL * lightDiffuse ) * a;\n  }\n"
    "  return Out;\n}\n\n";

// One way of writing a light into a program. The first index of kLightTexts is the kind in the
// order point, directional, spot, and callers must lay out their counts in that same order.
struct LightText
{
    // Two placeholders per line, the light number and then the register.
    const char* declaration;
    // Takes the light number alone, once for each constant it names, and leaves its result in
    // ColOut.
    const char* call;
    // Must equal the number of lines in the declaration, since AppendLights both fills the
    // placeholders and advances the register by it. Too small a value would give the next light
    // registers that this one already uses.
    int32_t registers;
};

// [kind][specular]
const LightText kLightTexts[3][2] = {
    {{"float3   light%d_pos:                       register(c%d);\n"
      "float4   light%d_ambient:                   register(c%d);\n"
      "float4   light%d_diffuse:                   register(c%d);\n"
      "float4   light%d_attenrange:                register(c%d);\n",
      "  ColOut = DoPointLightNoSpec( mat_power.x, light%d_pos, light%d_attenrange.w, "
      "light%d_attenrange.xyz, "
      "light%d_ambient, light%d_diffuse, P, N, V );\n",
      4},
     {"float3   light%d_pos:                       register(c%d);\n"
      "float4   light%d_ambient:                   register(c%d);\n"
      "float4   light%d_diffuse:                   register(c%d);\n"
      "float4   light%d_specular:                  register(c%d);\n"
      "float4   light%d_attenrange:                register(c%d);\n",
      "  ColOut = DoPointLight( mat_power.x, light%d_pos, light%d_attenrange.w, light%d_attenrange.xyz, "
      "light%d_ambient, light%d_diffuse, light%d_specular, P, N, V );\n",
      5}},
    {{"float3   light%d_dir:                       register(c%d);\n"
      "float4   light%d_ambient:                   register(c%d);\n"
      "float4   light%d_diffuse:                   register(c%d);\n",
      "  ColOut = DoDirLightNoSpec( mat_power.x, light%d_dir, light%d_ambient, light%d_diffuse, N, V );\n",
      3},
     {"float3   light%d_dir:                       register(c%d);\n"
      "float4   light%d_ambient:                   register(c%d);\n"
      "float4   light%d_diffuse:                   register(c%d);\n"
      "float4   light%d_specular:                  register(c%d);\n",
      "  ColOut = DoDirLight( mat_power.x, light%d_dir, light%d_ambient, light%d_diffuse, light%d_specular, "
      "N, "
      "V );\n",
      4}},
    {{"float3   light%d_pos:                       register(c%d);\n"
      "float3   light%d_dir:                       register(c%d);\n"
      "float4   light%d_ambient:                   register(c%d);\n"
      "float4   light%d_diffuse:                   register(c%d);\n"
      "float4   light%d_attenrange:                register(c%d);\n"
      "float3   light%d_spot:                      register(c%d);\n",
      "  ColOut = DoSpotLightNoSpec( mat_power.x, light%d_pos, light%d_dir, light%d_attenrange.w, "
      "light%d_attenrange.xyz, light%d_spot, light%d_ambient, light%d_diffuse, P, N, V );\n",
      6},
     {"float3   light%d_pos:                       register(c%d);\n"
      "float3   light%d_dir:                       register(c%d);\n"
      "float4   light%d_ambient:                   register(c%d);\n"
      "float4   light%d_diffuse:                   register(c%d);\n"
      "float4   light%d_specular:                  register(c%d);\n"
      "float4   light%d_attenrange:                register(c%d);\n"
      "float3   light%d_spot:                      register(c%d);\n",
      "  ColOut = DoSpotLight( mat_power.x, light%d_pos, light%d_dir, light%d_attenrange.w, "
      "light%d_attenrange.xyz, light%d_spot, light%d_ambient, light%d_diffuse, light%d_specular, P, N, V "
      ");\n",
      7}},
};

// The text with each "%d" replaced by the next value; values run out as zeros.
std::string Fill(const char* text, const int32_t* values, int count)
{
    // Only the exact pair "%d" is a placeholder; any other percent sign is copied as it stands,
    // and there is no escape for a literal "%d".
    std::string out;
    int used = 0;
    for (const char* p = text; *p != 0; ++p)
    {
        // Looking one character ahead stays within the string, because after a final '%' it reads
        // the terminator.
        if (p[0] == '%' && p[1] == 'd')
        {
            out += std::to_string(used < count ? values[used] : 0);
            ++used;
            // Steps over the 'd'; the loop's own increment then moves past the pair.
            ++p;
        }
        else
        {
            out += *p;
        }
    }
    return out;
}

// Appends the light blocks: declarations to d, calls and the accumulation to b. Answers the register after
// the last block.
int32_t AppendLights(std::string& d, std::string& b, const int32_t counts[3], bool specular, int32_t r,
                     const char* accumulate)
{
    // The number runs on across the kinds, so each light gets its own names: one point and two
    // directional lights become light0_pos, light1_dir and light2_dir. Once it passes
    // kqrMeshLastLightNumber the remaining lights of every kind are left out without a message. A
    // zero or negative count adds nothing.
    int32_t i = 0;
    for (int kind = 0; kind < 3; ++kind)
        for (int32_t n = 0; n < counts[kind] && i <= kqrMeshLastLightNumber; ++n, ++i)
        {
            const LightText& text = kLightTexts[kind][specular ? 1 : 0];
            // Room for the largest entry, the specular spot light: 7 registers at two values each.
            // A kind with more registers needs a larger array.
            int32_t pairs[14];
            for (int k = 0; k < text.registers; ++k)
            {
                pairs[2 * k] = i;
                // For light 1 starting at register 30 with the specular directional text, the
                // pairs are 1,30, 1,31, 1,32 and 1,33, and the next light starts at 34.
                pairs[2 * k + 1] = r + k;
            }
            d += Fill(text.declaration, pairs, 2 * text.registers);
            // Eight covers the longest call, the specular spot light, which names its light eight
            // times. Any further placeholder would be filled with zero and so refer to light 0.
            const int32_t same[8] = {i, i, i, i, i, i, i, i};
            b += Fill(text.call, same, 8);
            // Has to follow its own call directly, because the next light's call overwrites
            // ColOut.
            b += accumulate;
            r += text.registers;
        }
    return r;
}

// Owns the shader objects through the raw pointers in its entries. Entries are also copied out by
// value, and those copies share the pointer, so code that receives a shader from here must not
// delete it.
struct Caches
{
    ~Caches()
    {
        for (int32_t i = 0; i < vertex.Count(); ++i)
            delete vertex[i].shader;
        for (int32_t i = 0; i < pixel.Count(); ++i)
            delete pixel[i].shader;
    }

    qArray<MeshDrawShader::vshaderHLSL, 17> vertex;
    qArray<MeshDrawShader::pshaderHLSL, 17> pixel;
};

// Constructed on the first call and destroyed at program exit. Nothing removes an entry before
// then, so a shader pointer handed out stays valid until the caches go.
Caches& TheCaches()
{
    static Caches caches;
    return caches;
}

} // namespace

// Fixes the moment the caches are constructed. Statics are destroyed in reverse order of
// construction, so static objects completed before this call are still alive when the cached
// shaders are deleted.
void qrMeshShader_BuildCaches()
{
    TheCaches();
}

// Emits the position and normal transform, then fog and shadow outputs, then one of three colour
// endings: vertex colour, plain material, or accumulated lights. The register after the last light
// becomes the palette's start and is written to boneRegister when that is not null.
std::string MeshDrawShader::VertexShaderText(int32_t point, int32_t dir, int32_t spot, bool sh, bool shadow,
                                             bool specular, bool vertexColours, bool perPixel, int32_t bones,
                                             int32_t fog, int32_t* boneRegister)
{
    // With every integer at its widest the line needs 142 characters, so it fits. A truncated line
    // would lose its newline and turn the declaration after it into part of the comment.
    char key[200];
    std::snprintf(key, sizeof key,
                  "// mesh vs point %d dir %d spot %d sh %d shadow %d fog %d specular %d bones %d colours %d "
                  "perpixel %d\n",
                  point, dir, spot, sh ? 1 : 0, shadow ? 1 : 0, fog, specular ? 1 : 0, bones,
                  vertexColours ? 1 : 0, perPixel ? 1 : 0);
    // The key line opens the declaration string, which is what keeps it the first line once the
    // body is appended. A new input that changes the program has to appear here as well as in the
    // cache entry.
    std::string d = key;
    std::string b = std::string(kVertexDeclarations) + kFunctions +
                    "VS_OUTPUT main( const VS_INPUT v )\n{\n  VS_OUTPUT Out = (VS_OUTPUT) 0;\n";
    // The fixed constants reach up to c25, with w_matrix filling c21 to c24, so the first light
    // register must lie above that.
    int32_t r = kqrMeshFirstLightRegister;
    // Any non-zero count gives the same four-influence blend; the number itself only reaches the
    // key line and the cache entry. The weights are used as they come, so they must add up to 1: a
    // sum of 0.9 would pull the position a tenth of the way to the origin. The normal is
    // normalised afterwards and does not depend on the sum.
    if (bones != 0)
        b += " float3 vPosition = 0.0f;\n float3 vNormal = 0.0f;\n"
             "  int4 IndexVector = D3DCOLORtoUBYTE4(v.vBlendIndices);\n"
             "  int  IndexArray[4]        = (int[4])IndexVector;\n"
             " for (int i = 0; i < 4; i++)\n {\n   int index = IndexArray[i];\n"
             "   float weight = v.vBlendWeights[i];\n"
             "   vPosition += mul( v.vPosition, mWorld[index] ) * weight;\n"
             "   vNormal   += mul( v.vNormal, (float3x3)mWorld[index] ) * weight;\n }\n"
             "  Out.vPosition = mul( float4( vPosition, 1.0 ), wvp_matrix );\n"
             "  float3 P = mul( vPosition, w_matrix );\n"
             "  float3 N = normalize( mul( vNormal, (float3x3)w_matrix ) );\n";
    else
        b += "  Out.vPosition = mul( v.vPosition, wvp_matrix );\n  float3 P = mul( v.vPosition, w_matrix );\n"
             "  float3 N = normalize( mul( v.vNormal, (float3x3)w_matrix ) );\n";
    // Diffuse starts from the material's ambient colour, and the endings below add to it or
    // replace it.
    b +=
        "  Out.vTex0 = v.vTex0;\n  float3 V = normalize( view_pos - P );\n  Out.vDiffuse = mat_ambient_col;\n"
        "  Out.vSpecular = 0;\n";
    // Fog is a factor of the distance to the viewer, 1 meaning none. With mode 1, fogparam.y = 100
    // and fogparam.z = 0.02, a distance of 75 gives 0.5, and anything up to 50 gives 1. With
    // fogparam.w = 0.01, mode 2 gives about 0.37 at distance 100 and mode 3 about 0.78 at distance
    // 50. For any other value vFog keeps the zero from the initialisation of Out.
    if (fog != 0)
    {
        b += "  float d = length(view_pos - P);\n";
        if (fog == 1) b += "  Out.vFog = saturate((fogparam.y - d) * fogparam.z);\n";
        if (fog == 2) b += "  Out.vFog = 1.f/exp(d * fogparam.w);\n";
        if (fog == 3) b += "  Out.vFog = 1.f/exp(pow(d * fogparam.w, 2));\n";
    }
    if (shadow) b += "  Out.vTex3 = mul( float4(v.vPosition,1), shadow_wvp_matrix );\n";
    // Caps the sums at 1 and ends the function, so nothing may be appended to the body after it.
    const char* closing = specular ? "  Out.vDiffuse  = min( 1, Out.vDiffuse  );\n  Out.vSpecular = min( 1, "
                                     "Out.vSpecular );\n  return Out;\n}\n"
                                   : "  Out.vDiffuse  = min( 1, Out.vDiffuse  );\n  Out.vSpecular = 0;\n"
                                     "  return Out;\n}\n";
    const char* shLine = "  Out.vDiffuse += float4( SphericalHarmonicsEvaluate( N, c_shc ), 1 );\n";
    // Vertex colours win over all lighting: the ambient start is overwritten and no light block is
    // added, whatever the counts say. The register therefore stays at the first light register and
    // the palette begins there.
    if (vertexColours)
    {
        b += "  Out.vDiffuse  = v.vColour;  Out.vSpecular = 0;\n  return Out;\n}\n";
    }
    else if (!sh && !perPixel && point + dir + spot == 0)
    {
        // With nothing to light the surface, the material's diffuse colour is added to ambient
        // instead of scaling it: 0.2 ambient and 0.5 diffuse give 0.7.
        b += "  Out.vDiffuse += mat_diffuse_col;\n";
        b += closing;
    }
    else
    {
        b += "  COLOR_PAIR ColOut;\n";
        if (sh) b += shLine;
        // Same order as the first index of kLightTexts.
        const int32_t counts[3] = {point, dir, spot};
        // The returned register matters here, because the palette is placed on it.
        r = AppendLights(d, b, counts, specular, r,
                         "  Out.vDiffuse  += ColOut.Color;\n  Out.vSpecular += ColOut.ColorSpec;\n");
        // Ambient is already in the sum, so it is scaled too: 0.2 ambient plus 1.0 of light, times
        // 0.5 diffuse, gives 0.6.
        b += "  Out.vDiffuse  *= mat_diffuse_col;\n";
        if (specular) b += "  Out.vSpecular *= mat_specular_col;\n";
        if (perPixel)
        {
            // Hands position and normal to the pixel program, which computes its own lights.
            // Specular is replaced by the material's specular colour, because the pixel program
            // multiplies its highlight sum by this input. The colours are not capped here.
            b += "  Out.vWorldPos = P;\n  Out.vNormal = N;\n";
            b += specular ? "  Out.vSpecular = mat_specular_col;\n" : "  Out.vSpecular = 0;\n";
            if (sh)
            {
                b += shLine;
                b += "  Out.vDiffuse *= 0.5f;\n";
            }
            b += "  return Out;\n}\n";
        }
        else
        {
            b += closing;
        }
    }
    // Declared last because its start depends on how many registers the lights took, and declared
    // even without bones, so boneRegister has a value for every combination. A float4x3 fills
    // three registers in HLSL's default column-major packing: with a start of 40, matrix 2 begins
    // at c46.
    const int32_t palette[2] = {kqrMeshPaletteSize, r};
    d += Fill("static const int MAX_MATRIX = %d;\nfloat4x3 mWorld[MAX_MATRIX]:     register(c%d);\n", palette,
              2);
    if (boneRegister != nullptr) *boneRegister = r;
    return d + b;
}

// Starts from the interpolated vertex colour, adds the lights and multiplies by the base texture.
// Its inputs are fewer than the vertex program's, so one pixel program can serve several vertex
// combinations.
std::string MeshDrawShader::PixelShaderText(int32_t point, int32_t dir, int32_t spot, bool specular)
{
    char key[100];
    std::snprintf(key, sizeof key, "// mesh ps point %d dir %d spot %d specular %d\n", point, dir, spot,
                  specular ? 1 : 0);
    std::string d = key;
    std::string b = std::string(kPixelDeclarations) + kFunctions +
                    "float4 main( const PS_INPUT input ): COLOR0\n{\n"
                    "  float4 textureColour = tex2D( base_map, input.texcoord );\n"
                    "  float3 P = input.worldPos;\n  float3 N = normalize(input.normal);\n"
                    "  float3 V = normalize( view_pos - input.worldPos );\n  float4 diffuse = input.colour;\n"
                    "  COLOR_PAIR ColOut;\n";
    // Declared only for specular programs; the specular accumulation and ending below refer to it,
    // so all three must depend on the same flag.
    if (specular) b += "  float4 specular = 0;\n";
    // Without lights the specular sum stays zero, and the specular ending then adds nothing.
    if (point + dir + spot <= 0)
    {
        b += "  diffuse  += mat_diffuse_col;\n";
    }
    else
    {
        const int32_t counts[3] = {point, dir, spot};
        // The returned register is dropped because no constant is placed after the lights in this
        // stage.
        AppendLights(d, b, counts, specular, kqrMeshPixelFirstLightRegister,
                     specular ? "  diffuse  += ColOut.Color;\n  specular += ColOut.ColorSpec;\n"
                              : "  diffuse  += ColOut.Color;\n");
        b += "  diffuse  *= mat_diffuse_col;\n  diffuse  = min( 1, diffuse  );\n";
    }
    // The highlight is added after the texture multiply, so the texture does not tint it: texture
    // 0.5, diffuse 0.8 and specular 0.3 give 0.4 + 0.3 = 0.7.
    b += specular ? "  specular *= input.specular;\n  specular  = min( 1, specular  );\n"
                    "  return (textureColour * diffuse) + specular;\n}\n"
                  : "  return textureColour * diffuse;\n}\n";
    return d + b;
}

// Does not look in the cache first. Building the same combination twice would store two entries,
// of which the finder returns the earlier, so requests should go through FindVertexShaderHLSL.
MeshDrawShader::vshaderHLSL MeshDrawShader::BuildVertexShaderHLSL(int32_t point, int32_t dir, int32_t spot,
                                                                  bool sh, bool shadow, bool specular,
                                                                  bool vertexColours, bool perPixel,
                                                                  int32_t bones, int32_t fog)
{
    vshaderHLSL entry{};
    // Also fills the entry's boneRegister, which is known only once the lights have been laid out.
    const std::string text = VertexShaderText(point, dir, spot, sh, shadow, specular, vertexColours, perPixel,
                                              bones, fog, &entry.boneRegister);
    // Gives null instead of throwing when memory runs out.
    entry.shader = new (std::nothrow) qrHLSLVertexShaderInline(text.c_str(), "vs_2_0", "main");
    qLog_Printf(
        "Generating shader (%s) with %d point lights, %d dir lights, %d spot lights, SH%d, Specular%d, "
        "VertexCols%d, boneCount %d\n",
        "vs_2_0", point, dir, spot, sh ? 1 : 0, specular ? 1 : 0, vertexColours ? 1 : 0, bones);
    // These ten inputs are what the finder compares. One left out here would keep its zero from
    // the initialisation, and a request with any other value would miss and build again every
    // time.
    entry.point = point;
    entry.dir = dir;
    entry.spot = spot;
    entry.sh = sh;
    entry.shadow = shadow;
    entry.fog = fog;
    entry.specular = specular;
    entry.bones = bones;
    entry.vertexColours = vertexColours;
    entry.perPixel = perPixel;
    entry.firstLightRegister = kqrMeshFirstLightRegister;
    // A failed allocation is not stored, so the next request for this combination tries again.
    if (entry.shader != nullptr) TheCaches().vertex.Add(entry);
    return entry;
}

// Follows the vertex builder, with four inputs as the identity and no bone register.
MeshDrawShader::pshaderHLSL MeshDrawShader::BuildPixelShaderHLSL(int32_t point, int32_t dir, int32_t spot,
                                                                 bool specular)
{
    pshaderHLSL entry{};
    const std::string text = PixelShaderText(point, dir, spot, specular);
    entry.shader = new (std::nothrow) qrHLSLPixelShaderInline(text.c_str(), "ps_2_0", "main");
    qLog_Printf(
        "Generating pixel shader (%s) with %d point lights, %d dir lights, %d spot lights, Specular%d\n",
        "ps_2_0", point, dir, spot, specular ? 1 : 0);
    entry.point = point;
    entry.dir = dir;
    entry.spot = spot;
    entry.specular = specular;
    entry.firstLightRegister = kqrMeshPixelFirstLightRegister;
    if (entry.shader != nullptr) TheCaches().pixel.Add(entry);
    return entry;
}

// Answers the cached shader, or builds it on the first request, which makes that call much slower
// than later ones. The result is null if the allocation failed, yet both register outputs are
// still written when their pointers are given. The search and the insertion take no lock, so calls
// must not overlap between threads.
qrHLSLVertexShaderInline*
MeshDrawShader::FindVertexShaderHLSL(int32_t point, int32_t dir, int32_t spot, bool sh, bool shadow,
                                     bool specular, bool vertexColours, bool perPixel, int32_t bones,
                                     int32_t fog, int32_t* firstLightRegister, int32_t* boneRegister)
{
    const qArray<vshaderHLSL, 17>& cache = TheCaches().vertex;
    const vshaderHLSL* found = nullptr;
    for (int32_t i = 0; i < cache.Count() && found == nullptr; ++i)
    {
        const vshaderHLSL& e = cache[i];
        // Every input takes part, even those the chosen ending ignores; with vertex colours, two
        // different light counts still make two entries.
        if (e.point == point && e.dir == dir && e.spot == spot && e.sh == sh && e.shadow == shadow &&
            e.fog == fog && e.specular == specular && e.bones == bones && e.vertexColours == vertexColours &&
            e.perPixel == perPixel)
            found = &e;
    }
    // Declared outside the branch because found may point at it until the return. Using this copy
    // also covers a build that was not stored, where the cache holds no entry to point to.
    vshaderHLSL made;
    if (found == nullptr)
    {
        made = BuildVertexShaderHLSL(point, dir, spot, sh, shadow, specular, vertexColours, perPixel, bones,
                                     fog);
        found = &made;
    }
    if (firstLightRegister != nullptr) *firstLightRegister = found->firstLightRegister;
    if (boneRegister != nullptr) *boneRegister = found->boneRegister;
    return found->shader;
}

// Same search and build-on-miss as the vertex finder, including a null result when allocation
// fails.
qrHLSLPixelShaderInline* MeshDrawShader::FindPixelShaderHLSL(int32_t point, int32_t dir, int32_t spot,
                                                             bool specular, int32_t* firstLightRegister)
{
    const qArray<pshaderHLSL, 17>& cache = TheCaches().pixel;
    const pshaderHLSL* found = nullptr;
    for (int32_t i = 0; i < cache.Count() && found == nullptr; ++i)
    {
        const pshaderHLSL& e = cache[i];
        if (e.point == point && e.dir == dir && e.spot == spot && e.specular == specular) found = &e;
    }
    pshaderHLSL made;
    if (found == nullptr)
    {
        made = BuildPixelShaderHLSL(point, dir, spot, specular);
        found = &made;
    }
    if (firstLightRegister != nullptr) *firstLightRegister = found->firstLightRegister;
    return found->shader;
}

// Counts the combinations stored so far; failed allocations are not among them, and the number
// does not go down during the run.
int32_t MeshDrawShader::VertexCacheCount()
{
    return TheCaches().vertex.Count();
}

int32_t MeshDrawShader::PixelCacheCount()
{
    return TheCaches().pixel.Count();
}

} // namespace Quarry_lib
