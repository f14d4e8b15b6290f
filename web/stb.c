/* The stb implementations the web build links (Debian ships them only as a native library). The page
 * reads PNG images only; the other formats' decoders would be downloaded for nothing. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
