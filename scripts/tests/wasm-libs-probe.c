/* SPDX-License-Identifier: MIT */
/* Puts the picture libraries through their paces and prints what they
 * did, one line each: the version each reports, the bytes it wrote (size and
 * hash) and the samples it read back (hash), and the error it gives for a bad
 * file. Built once against the WebAssembly prefix of scripts/wasm-libs.sh and
 * once against the native -dev packages, it must print the same lines in both,
 * which is what "the web page decodes as the native front end does" means for
 * the libraries. Lossless round trips are checked here as well; a failed check
 * prints a FAILED line and makes the exit code 1. */
#include <setjmp.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <zlib.h>
#include <gif_lib.h>
#include <webp/decode.h>
#include <webp/demux.h>

/* Two steps are needed because # quotes its argument unexpanded. TEXT(LIBJPEG_TURBO_VERSION)
   expands the version first and then quotes it; TEXT_ alone would give the macro's name. */
#define TEXT_(x) #x
#define TEXT(x) TEXT_(x)

/* The size of the test picture. Neither side is a multiple of 8 (45 = 5 * 8 + 5, 31 = 3 * 8 + 7),
   so JPEG blocks at the right and bottom edges are only partly filled. Both must stay above 1,
   since make_pictures divides by W - 1 and H - 1. */
enum { W = 45, H = 31 };

static int failures;

/* Reports and counts, but does not stop the program: the caller still has to release what it holds
   and return. DETAIL may be NULL, in which case the colon is left out too. */
static void fail(const char *what, const char *detail)
{
    printf("FAILED %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    failures++;
}

/* FNV-1a: enough to tell one byte run from another in a printed line. */
static unsigned hash(const unsigned char *data, size_t size)
{
    /* Unsigned arithmetic wraps instead of overflowing, so the result is the same in both builds.
       An empty run gives this starting value. */
    unsigned h = 2166136261u;
    for (size_t i = 0; i < size; i++)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

/* Bytes in memory that stand in for a file. append grows DATA and SIZE, take moves READ, and READ
   must never pass SIZE. A zeroed buffer is a valid empty one. A buffer filled by append owns its
   bytes and is freed by the check that made it; the "cut" buffers only borrow another's. */
struct buffer {
    unsigned char *data;
    size_t size, read;
};

static void append(struct buffer *b, const void *data, size_t size)
{
    /* realloc of NULL acts as malloc, so the first append to a zeroed buffer needs no special
       case. */
    unsigned char *grown = realloc(b->data, b->size + size);
    if (!grown) {
        fprintf(stderr, "out of memory\n");
        /* The library callbacks rely on append not returning after a failure. Code 2 keeps lack of
           memory apart from a failed check, which gives 1. */
        exit(2);
    }
    memcpy(grown + b->size, data, size);
    b->data = grown;
    b->size += size;
}

/* Reads at most SIZE bytes from where the last read stopped. */
static size_t take(struct buffer *b, void *to, size_t size)
{
    /* Cannot wrap, as READ stays at or below SIZE. With 100 bytes of which 90 are read, a request
       for 20 gets 10 and the next one gets 0. */
    size_t left = b->size - b->read;
    if (size > left)
        size = left;
    memcpy(to, b->data + b->read, size);
    b->read += size;
    return size;
}

/* The test picture: gradients, a checkerboard of 4-pixel squares and a dark
 * square, so that the JPEG coder has edges and flat areas to deal with. */
static unsigned char rgb[H][W][3], cmyk[H][W][4], gray[H][W], indices[H][W];

/* Fills the four static arrays that the JPEG, PNG and GIF checks encode and compare with, so it
   has to run before them. Integer arithmetic alone is used, which keeps the samples equal in both
   builds. */
static void make_pictures(void)
{
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            unsigned char *p = rgb[y][x];
            /* Dividing by W - 1 makes the gradient span the whole range: 0 at x = 0 and 255 at x =
               44. */
            p[0] = (unsigned char)(x * 255 / (W - 1));
            p[1] = (unsigned char)(y * 255 / (H - 1));
            /* At most 132 + 60 + 40 = 232, so the cast loses nothing. The last term adds 40 on
               every other square. */
            p[2] = (unsigned char)(x * 3 + y * 2 + ((x / 4 + y / 4) % 2) * 40);
            /* Has to come before the gray and CMYK samples, which are derived from p and so show
               the same dark square. */
            if (x >= 10 && x < 20 && y >= 8 && y < 18)
                p[0] = p[1] = p[2] = 20;
            /* The weights add up to 8, so equal samples keep their value: in the dark square (2 *
               20 + 5 * 20 + 20) / 8 = 20. */
            gray[y][x] = (unsigned char)((2 * p[0] + 5 * p[1] + p[2]) / 8);
            for (int s = 0; s < 3; s++)
                cmyk[y][x][s] = (unsigned char)(255 - p[s]);
            cmyk[y][x][3] = (unsigned char)(x * 4 + y);
            /* The remainder keeps each index within the 16 colours of the GIF palette. At x = 7, y
               = 5 it is (2 + 2 + 35 % 5) % 16 = 4. */
            indices[y][x] = (unsigned char)((x / 3 + y / 2 + (x * y) % 5) % 16);
        }
}

/* ---- zlib ---- */

static void check_zlib(void)
{
    /* The loop below uses sizeof words - 1 to leave the terminating zero out of the repeated text. */
    static const char words[] = "Glyphora turns pictures into text art; ";
    unsigned char text[4000], back[4000];
    /* Each stretch of 397 bytes is shifted by 0, 1 or 2 in turn: byte 396 is unshifted, byte 397
       gets 1, byte 794 gets 2 and byte 1191 starts again at 0. The text is thus repetitive but not
       one plain repeat. */
    for (size_t i = 0; i < sizeof text; i++)
        text[i] = (unsigned char)(words[i % (sizeof words - 1)] + (i / 397) % 3);

    printf("zlib %s\n", zlibVersion());
    /* Goes in as the room available and comes back from compress2 as the length written, so
       everything after the call uses it as the stream's real size. */
    uLongf packed_size = compressBound(sizeof text);
    unsigned char *packed = malloc(packed_size);
    if (!packed || compress2(packed, &packed_size, text, sizeof text, 9) != Z_OK) {
        fail("zlib compress2", NULL);
        free(packed);
        return;
    }
    uLongf back_size = sizeof back;
    /* The length is compared before the contents, so memcmp only runs on a buffer that was filled
       completely. */
    if (uncompress(back, &back_size, packed, packed_size) != Z_OK || back_size != sizeof text ||
        memcmp(back, text, sizeof text) != 0)
        fail("zlib round trip", NULL);
    printf("zlib deflate %lu %08x crc32 %08lx adler32 %08lx\n", (unsigned long)packed_size,
           hash(packed, packed_size), crc32(0, text, sizeof text), adler32(1, text, sizeof text));

    /* Flips four bits of the middle byte, well away from the stream's header. The intact stream
       has been hashed and checked by now, so it can be spoilt in place. */
    packed[packed_size / 2] ^= 0x55;
    /* The earlier call replaced this with the length it wrote; it must say the room available
       again. */
    back_size = sizeof back;
    int status = uncompress(back, &back_size, packed, packed_size);
    if (status == Z_OK)
        fail("zlib took a damaged stream", NULL);
    /* The status itself is printed, so the two builds have to agree on which error they give and
       not just on failing. */
    printf("zlib damaged %d\n", status);
    free(packed);
}

/* ---- libjpeg-turbo ---- */

struct jpeg_failure {
    /* Must stay the first member: jpeg_failed gets a pointer to the manager and casts it to the
       whole structure. */
    struct jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

/* The library's error_exit handler, which must not return. It stores the message while the library
   object still holds its details, then jumps to the setjmp of the function that made the failing
   call, where the clean-up is done. */
static void jpeg_failed(j_common_ptr common)
{
    struct jpeg_failure *failure = (struct jpeg_failure *)common->err;
    common->err->format_message(common, failure->message);
    longjmp(failure->jump, 1);
}

/* Warnings are counted (num_warnings), not printed. */
static void jpeg_quiet(j_common_ptr common)
{
    (void)common;
}

static void check_jpeg_version(void)
{
    struct jpeg_decompress_struct d;
    struct jpeg_failure failure;
    /* Set before the object is created, because creation already reports a version or size
       mismatch through this manager. */
    d.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg_failed;
    if (setjmp(failure.jump)) {
        fail("jpeg_CreateDecompress", failure.message);
        jpeg_destroy_decompress(&d);
        return;
    }
    /* Fails unless the library was built for the API of the header. */
    jpeg_CreateDecompress(&d, JPEG_LIB_VERSION, sizeof d);
    /* The version is the header's, fixed at compile time, while the table text is taken from the
       library linked in, so the line shows both sides. */
    printf("libjpeg-turbo %s api %d table \"%s\"\n", TEXT(LIBJPEG_TURBO_VERSION), JPEG_LIB_VERSION,
           d.err->jpeg_message_table[JMSG_VERSION]);
    jpeg_destroy_decompress(&d);
}

/* What jpeg_encode changes after the defaults. BASELINE and CMYK change nothing; the other three
   each switch one setting. */
enum jpeg_kind { BASELINE, PROGRESSIVE, ARITHMETIC, CMYK, YCCK };

/* Encodes the test picture with 1, 3 or 4 components, read from gray, rgb or cmyk. On 1 the caller
   owns *OUT and must free it. On 0 the failure has been reported and the caller must neither use
   nor free *OUT. */
static int jpeg_encode(int components, enum jpeg_kind kind, unsigned char **out, unsigned long *size)
{
    struct jpeg_compress_struct c;
    struct jpeg_failure failure;
    c.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg_failed;
    *out = NULL;
    *size = 0;
    /* Placed before the first library call, so that an error in any of them lands here. */
    if (setjmp(failure.jump)) {
        fail("jpeg encoding", failure.message);
        jpeg_destroy_compress(&c);
        free(*out);
        return 0;
    }
    jpeg_create_compress(&c);
    /* With *OUT NULL and *SIZE 0 the library allocates the output itself and grows it as needed. */
    jpeg_mem_dest(&c, out, size);
    c.image_width = W;
    c.image_height = H;
    c.input_components = components;
    c.in_color_space = components == 4 ? JCS_CMYK : components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    /* Reads in_color_space, so that has to be set first. It also resets the coding choices, so the
       changes for KIND have to follow it. */
    jpeg_set_defaults(&c);
    /* The limit on the average error in jpeg_decode is meant for this quality; a lower one here
       could make that check fail. */
    jpeg_set_quality(&c, 75, TRUE);
    if (kind == PROGRESSIVE)
        jpeg_simple_progression(&c);
    if (kind == ARITHMETIC)
        c.arith_code = TRUE;
    if (kind == YCCK)
        jpeg_set_colorspace(&c, JCS_YCCK);
    jpeg_start_compress(&c, TRUE);
    /* jpeg_write_scanlines moves next_scanline on, which is why the loop has no step of its own. */
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = components == 4 ? cmyk[c.next_scanline][0]
                       : components == 3 ? rgb[c.next_scanline][0]
                                         : gray[c.next_scanline];
        jpeg_write_scanlines(&c, &row, 1);
    }
    /* Writes out what is still buffered and sets the final *OUT and *SIZE, so it must precede the
       destroy call. */
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return 1;
}

/* How a stream is read back: at 1/DENOMINATOR of its size, into OUTPUT (or
 * the library's choice, JCS_UNKNOWN), with every other row passed over by
 * jpeg_skip_scanlines when SKIP is set. ORIGINAL, when not NULL, is the
 * picture encoded, which a full-size read must lie near. */
struct jpeg_read {
    const char *name;
    unsigned denominator;
    J_COLOR_SPACE output;
    int skip;
    /* Compared sample by sample in storage order, so the read must give the same components in the
       same order. That is why the BGR, reduced and skipping reads leave it NULL. */
    const unsigned char *original;
};

/* Decodes DATA and prints the hash of the samples. */
static void jpeg_decode(const struct jpeg_read *how, const unsigned char *data, unsigned long size)
{
    struct jpeg_decompress_struct d;
    struct jpeg_failure failure;
    /* Assigned after setjmp and read again after a longjmp. Without volatile its value would be
       indeterminate there, and the free could get a wrong pointer. */
    unsigned char *volatile samples = NULL;
    d.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg_failed;
    /* The default handler would write the warning for a cut stream to standard error. */
    failure.manager.output_message = jpeg_quiet;
    if (setjmp(failure.jump)) {
        /* An error is a result here, not a failed check: the line is printed for comparison and
           the failure count stays as it is. */
        printf("%s error \"%s\"\n", how->name, failure.message);
        jpeg_destroy_decompress(&d);
        free(samples);
        return;
    }
    jpeg_create_decompress(&d);
    /* The library reads straight from DATA without owning it, so the caller frees it only after
       this function returns. */
    jpeg_mem_src(&d, data, size);
    jpeg_read_header(&d, TRUE);
    /* jpeg_read_header chooses a default output space, so an override has effect only after it. */
    if (how->output != JCS_UNKNOWN)
        d.out_color_space = how->output;
    d.scale_num = 1;
    d.scale_denom = how->denominator;
    /* Works out the output size from the scale, rounding up: 45x31 becomes 23x16 at 1/2, 12x8 at
       1/4 and 6x4 at 1/8. The buffer can be sized only after this call. */
    jpeg_start_decompress(&d);
    size_t stride = (size_t)d.output_width * (size_t)d.output_components;
    size_t count = stride * d.output_height;
    /* Zeroed because skipped rows are never written; with malloc their contents, and so the hash,
       would vary. */
    samples = calloc(count, 1);
    if (!samples)
        exit(2);
    /* Both reading and skipping move output_scanline on. With SKIP set, the 31 rows come out as 16
       read and 15 passed over. */
    while (d.output_scanline < d.output_height) {
        if (how->skip && d.output_scanline % 2 == 1) {
            jpeg_skip_scanlines(&d, 1);
            continue;
        }
        /* Rows go to their true place in the picture, which leaves zero rows where others were
           skipped. */
        JSAMPROW row = samples + d.output_scanline * stride;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    printf("%s %lu %08x decoded %ux%ux%d %08x warnings %ld\n", how->name, size, hash(data, size),
           d.output_width, d.output_height, d.output_components, hash(samples, count),
           d.err->num_warnings);
    if (how->original) {
        /* Sums the absolute differences; comparing with 6 * count tests an average of 6 without
           dividing. For the RGB picture count is 45 * 3 * 31 = 4185, so the sum may reach 25110. */
        unsigned long error = 0;
        for (size_t i = 0; i < count; i++)
            error += (unsigned long)abs((int)samples[i] - (int)how->original[i]);
        /* Quality 75 keeps the samples within a few levels on average. */
        if (d.output_width != W || d.output_height != H || error > 6 * count)
            fail(how->name, "the decoded picture is not the one encoded");
    }
    jpeg_destroy_decompress(&d);
    free(samples);
}

/* Where a stream's first scan starts (its SOS marker), or 0. */
static unsigned long jpeg_first_scan(const unsigned char *data, unsigned long size)
{
    /* Starts behind the two bytes that open a JPEG stream, so a position found is never 0 and 0
       can mean "none". */
    for (unsigned long i = 2; i + 1 < size; i++)
        if (data[i] == 0xff && data[i + 1] == 0xda)
            return i;
    return 0;
}

static void check_jpeg(void)
{
    check_jpeg_version();
    unsigned char *data;
    unsigned long size;

    /* The colour stream, read the ways the native reader reads: whole, at
     * each reduced size, as BGR, with rows passed over. */
    if (jpeg_encode(3, BASELINE, &data, &size)) {
        /* One stream serves all these reads. Only the first is compared with the source, since the
           others change size, sample order or rows. */
        static const struct jpeg_read reads[] = {
            {"jpeg baseline", 1, JCS_RGB, 0, rgb[0][0]},
            {"jpeg baseline 1/2", 2, JCS_RGB, 0, NULL},
            {"jpeg baseline 1/4", 4, JCS_RGB, 0, NULL},
            {"jpeg baseline 1/8", 8, JCS_RGB, 0, NULL},
            {"jpeg baseline bgr", 1, JCS_EXT_BGR, 0, NULL},
            {"jpeg baseline skipping", 1, JCS_RGB, 1, NULL},
        };
        for (size_t i = 0; i < sizeof reads / sizeof *reads; i++)
            jpeg_decode(&reads[i], data, size);
        /* A stream cut short in its scan decodes with a warning, the rest
         * gray; one that is not a JPEG stops at the start. */
        unsigned long scan = jpeg_first_scan(data, size);
        if (!scan)
            fail("jpeg encoding", "no scan in the stream");
        const struct jpeg_read cut = {"jpeg truncated", 1, JCS_RGB, 0, NULL};
        /* Keeps all the headers and half of what follows the scan's start: with the scan at 600 of
           1400 bytes, the first 1000 are given. */
        jpeg_decode(&cut, data, scan + (size - scan) / 2);
        /* Spoils the stream itself, so this has to be its last use. */
        data[0] = 'G';
        const struct jpeg_read other = {"jpeg not-a-jpeg", 1, JCS_RGB, 0, NULL};
        jpeg_decode(&other, data, size);
        free(data);
    }

    /* Other ways of coding, each encoded afresh, read once and freed. The gray stream leaves the
       output space to the library, and YCCK is read back as CMYK so that it can be compared with
       cmyk. */
    static const struct {
        int components;
        enum jpeg_kind kind;
        struct jpeg_read read;
    } streams[] = {
        {3, PROGRESSIVE, {"jpeg progressive", 1, JCS_RGB, 0, rgb[0][0]}},
        {3, ARITHMETIC, {"jpeg arithmetic", 1, JCS_RGB, 0, rgb[0][0]}},
        {1, BASELINE, {"jpeg gray", 1, JCS_UNKNOWN, 0, gray[0]}},
        {4, CMYK, {"jpeg cmyk", 1, JCS_CMYK, 0, cmyk[0][0]}},
        {4, YCCK, {"jpeg ycck", 1, JCS_CMYK, 0, cmyk[0][0]}},
        {4, YCCK, {"jpeg ycck 1/4", 4, JCS_CMYK, 0, NULL}},
    };
    for (size_t i = 0; i < sizeof streams / sizeof *streams; i++) {
        /* jpeg_encode has already reported the failure and left nothing to free. */
        if (!jpeg_encode(streams[i].components, streams[i].kind, &data, &size))
            continue;
        jpeg_decode(&streams[i].read, data, size);
        free(data);
    }
}

/* ---- libpng ---- */

static void png_failed(png_structp png, png_const_charp message)
{
    /* The error pointer is the 200-byte message array of png_encode or png_decode; the limit in
       the snprintf below must match its size. */
    char *store = png_get_error_ptr(png);
    snprintf(store, 200, "%s", message);
    /* libpng does not allow its error handler to return. This resumes at the setjmp of the
       function that owns the message. */
    png_longjmp(png, 1);
}

/* Given to libpng so that its default handler does not print warnings to standard error. */
static void png_warned(png_structp png, png_const_charp message)
{
    (void)png;
    (void)message;
}

static void png_write_to(png_structp png, png_bytep data, size_t size)
{
    append(png_get_io_ptr(png), data, size);
}

/* append leaves nothing to flush, but a function must be given: with NULL, libpng falls back on
   its own flush, which takes the I/O pointer for a FILE. */
static void png_flush_none(png_structp png)
{
    (void)png;
}

/* libpng's read callback cannot return a short count, so missing data has to be raised as an
   error, which ends up in png_failed. */
static void png_read_from(png_structp png, png_bytep data, size_t size)
{
    if (take(png_get_io_ptr(png), data, size) != size)
        png_error(png, "the data ends early");
}

/* The test picture as PNG rows: 8 bits a sample, or 16 (big-endian, the
 * low byte varying so that it is not just the high one repeated). */
static unsigned char png_rows[H][W * 6];

/* Refills png_rows for the given depth and returns the bytes in a row: 45 * 3 = 135 at 8 bits, 270
   at 16. png_decode compares with the same array, so a picture must be decoded before the next
   call. */
static size_t make_png_rows(int depth)
{
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            for (int s = 0; s < 3; s++) {
                if (depth == 8) {
                    png_rows[y][x * 3 + s] = rgb[y][x][s];
                } else {
                    /* High byte first, as PNG stores it. For x = 2, s = 1 the sample number is 7
                       and its bytes are 14 and 15. */
                    png_rows[y][(x * 3 + s) * 2] = rgb[y][x][s];
                    /* Can reach 220 + 90 + 2 = 312; the cast keeps the low eight bits, here 56. */
                    png_rows[y][(x * 3 + s) * 2 + 1] = (unsigned char)(x * 5 + y * 3 + s);
                }
            }
    return (size_t)W * 3 * (size_t)(depth / 8);
}

static int png_encode(struct buffer *out, int depth, int interlace)
{
    char message[200] = "";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    /* One test covers both failures, since info is NULL as well when png is. */
    if (!info) {
        fail("png_create_write_struct", NULL);
        png_destroy_write_struct(&png, NULL);
        return 0;
    }
    if (setjmp(png_jmpbuf(png))) {
        fail("png encoding", message);
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, out, png_write_to, png_flush_none);
    png_set_IHDR(png, info, W, H, depth, PNG_COLOR_TYPE_RGB,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_bytep rows[H];
    for (int y = 0; y < H; y++)
        rows[y] = png_rows[y];
    /* Takes all rows at once because an interlaced picture goes over them in several passes. */
    png_write_image(png, rows);
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    return 1;
}

/* Decodes IN and prints the hash of its rows; with ROW_BYTES not 0 they must
 * be the rows encoded, byte for byte. */
static void png_decode(const char *name, struct buffer *in, size_t row_bytes)
{
    char message[200] = "";
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    /* Both pointers are set after setjmp and freed after a possible longjmp, hence volatile as in
       jpeg_decode. */
    unsigned char *volatile samples = NULL;
    png_bytep *volatile rows = NULL;
    if (!info) {
        fail("png_create_read_struct", NULL);
        png_destroy_read_struct(&png, NULL, NULL);
        return;
    }
    /* Rewinds, so that the same buffer can be decoded more than once. */
    in->read = 0;
    if (setjmp(png_jmpbuf(png))) {
        printf("%s error \"%s\"\n", name, message);
        png_destroy_read_struct(&png, &info, NULL);
        free(samples);
        free(rows);
        return;
    }
    png_set_read_fn(png, in, png_read_from);
    png_read_info(png, info);
    /* Must come before png_read_update_info. It lets png_read_image run the passes of an
       interlaced picture. */
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    size_t stride = png_get_rowbytes(png, info);
    samples = malloc(stride * height);
    rows = malloc(height * sizeof *rows);
    if (!samples || !rows)
        exit(2);
    for (png_uint_32 y = 0; y < height; y++)
        rows[y] = samples + y * stride;
    png_read_image(png, rows);
    png_read_end(png, NULL);
    printf("%s %zu %08x decoded %lux%lu %08x\n", name, in->size, hash(in->data, in->size),
           (unsigned long)width, (unsigned long)height, hash(samples, stride * height));
    if (row_bytes) {
        /* The size and stride are settled first, so the row comparison never reads past the
           encoded rows. */
        int same = width == W && height == H && stride == row_bytes;
        for (png_uint_32 y = 0; same && y < height; y++)
            same = memcmp(rows[y], png_rows[y], row_bytes) == 0;
        if (!same)
            fail(name, "the decoded picture is not the one encoded");
    }
    png_destroy_read_struct(&png, &info, NULL);
    free(samples);
    free(rows);
}

static void check_png(void)
{
    static const struct {
        const char *name;
        int depth, interlace;
    } kinds[] = {
        {"png rgb8", 8, 0},
        {"png rgb16", 16, 0},
        {"png rgb8 interlaced", 8, 1},
    };
    printf("libpng %s number %lu\n", png_get_libpng_ver(NULL), (unsigned long)png_access_version_number());
    for (size_t i = 0; i < sizeof kinds / sizeof *kinds; i++) {
        struct buffer data = {0};
        size_t row_bytes = make_png_rows(kinds[i].depth);
        if (png_encode(&data, kinds[i].depth, kinds[i].interlace)) {
            png_decode(kinds[i].name, &data, row_bytes);
            if (i == 0) {
                /* Shares the bytes of data and so is not freed. It is decoded before the damage
                   below, which would otherwise show in it too. */
                struct buffer cut = {data.data, data.size / 2, 0};
                png_decode("png truncated", &cut, 0);
                /* A byte of the compressed rows: the chunk's CRC no longer fits. */
                data.data[data.size - 30] ^= 0x01;
                /* The closing chunk takes the last 12 bytes and the checksum before it 4, so the
                   changed byte, 30 from the end, lies ahead of both. */
                png_decode("png damaged", &data, 0);
            }
        }
        /* Also right when encoding failed: it releases whatever was written, and free accepts
           NULL. */
        free(data.data);
    }
}

/* ---- giflib ---- */

static int gif_write_to(GifFileType *gif, const GifByteType *data, int size)
{
    append(gif->UserData, data, (size_t)size);
    /* giflib takes any other count for a write error; append either stores everything or ends the
       program. */
    return size;
}

static int gif_read_from(GifFileType *gif, GifByteType *data, int size)
{
    /* A short count at the end of the data is how giflib learns that the file is cut. */
    return (int)take(gif->UserData, data, (size_t)size);
}

static int gif_encode(struct buffer *out, const ColorMapObject *palette)
{
    int error = 0;
    GifFileType *gif = EGifOpen(out, gif_write_to, &error);
    if (!gif) {
        fail("EGifOpen", GifErrorString(error));
        return 0;
    }
    /* The chain stops at the first call that fails. The image gets no colour map of its own
       (NULL), so the palette given for the screen applies. */
    int ok = EGifPutScreenDesc(gif, W, H, 4, 0, palette) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, W, H, false, NULL) == GIF_OK;
    for (int y = 0; ok && y < H; y++)
        ok = EGifPutLine(gif, indices[y], W) == GIF_OK;
    /* Read before closing, because EGifCloseFile frees gif and its error field with it. */
    if (!ok)
        fail("gif encoding", GifErrorString(gif->Error));
    /* Runs even after a failure, to release gif, but its own error is reported only if nothing
       failed earlier. */
    if (EGifCloseFile(gif, &error) != GIF_OK && ok) {
        fail("EGifCloseFile", GifErrorString(error));
        ok = 0;
    }
    return ok;
}

/* Prints the first image's hash, or the error, which is not counted as a failure. With PALETTE not
   NULL, the indices and colours must equal those encoded. */
static void gif_decode(const char *name, struct buffer *in, const ColorMapObject *palette)
{
    int error = 0;
    in->read = 0;
    GifFileType *gif = DGifOpen(in, gif_read_from, &error);
    if (!gif) {
        printf("%s error %d \"%s\"\n", name, error, GifErrorString(error));
        return;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        printf("%s error %d \"%s\"\n", name, gif->Error, GifErrorString(gif->Error));
        DGifCloseFile(gif, &error);
        return;
    }
    const SavedImage *image = &gif->SavedImages[0];
    size_t count = (size_t)image->ImageDesc.Width * (size_t)image->ImageDesc.Height;
    printf("%s %zu %08x decoded %dx%d images %d %08x\n", name, in->size, hash(in->data, in->size),
           gif->SWidth, gif->SHeight, gif->ImageCount, hash(image->RasterBits, count));
    if (palette) {
        /* The order matters: the pixel count is checked before the indices are compared, and the
           colour map's presence and length before its colours. */
        int same = gif->ImageCount == 1 && count == (size_t)W * H &&
                   memcmp(image->RasterBits, indices, count) == 0 && gif->SColorMap &&
                   gif->SColorMap->ColorCount == palette->ColorCount &&
                   memcmp(gif->SColorMap->Colors, palette->Colors,
                          sizeof *palette->Colors * (size_t)palette->ColorCount) == 0;
        if (!same)
            fail(name, "the decoded picture is not the one encoded");
    }
    if (DGifCloseFile(gif, &error) != GIF_OK)
        fail("DGifCloseFile", GifErrorString(error));
}

static void check_gif(void)
{
    printf("giflib %d.%d.%d\n", GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE);
    /* giflib accepts only a power of two as the number of colours. */
    ColorMapObject *palette = GifMakeMapObject(16, NULL);
    if (!palette) {
        fail("GifMakeMapObject", NULL);
        return;
    }
    for (int i = 0; i < 16; i++) {
        palette->Colors[i].Red = (GifByteType)(i * 16);
        palette->Colors[i].Green = (GifByteType)(255 - i * 16);
        /* Passes 255 from i = 7 on, where 259 is stored as 3. Red alone already makes every entry
           different. */
        palette->Colors[i].Blue = (GifByteType)(i * 37);
    }
    struct buffer data = {0};
    if (gif_encode(&data, palette)) {
        gif_decode("gif", &data, palette);
        struct buffer cut = {data.data, data.size / 2, 0};
        gif_decode("gif truncated", &cut, NULL);
    }
    free(data.data);
    GifFreeMapObject(palette);

    static const unsigned char not_gif[] = "\x89PNG\r\n\x1a\n and the rest of something else";
    /* The cast is needed because the member is not const; take only reads from it. The terminating
       zero is left out of the size. */
    struct buffer other = {(unsigned char *)not_gif, sizeof not_gif - 1, 0};
    int error = 0;
    GifFileType *gif = DGifOpen(&other, gif_read_from, &error);
    /* Only a refusal with this very error passes. If a handle was returned after all, it is closed
       so that it does not leak. */
    if (gif || error != D_GIF_ERR_NOT_GIF_FILE) {
        fail("DGifOpen took what is not a GIF", NULL);
        if (gif)
            DGifCloseFile(gif, &error);
    }
    printf("gif not-a-gif error %d \"%s\"\n", error, GifErrorString(error));
}

/* libwebp decodes pictures made by the native encoder (two of the fuzzing
 * seeds, pictures/fuzz/seeds/webp): a lossy one with alpha, and an animation
 * whose frames blend, replace and clear, composed frame by frame. Its SIMD
 * code natively and its plain C in WebAssembly must give the same pixels. */
static const unsigned char webp_lossy[164] = {
    0x52, 0x49, 0x46, 0x46, 0x9c, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x58,
    0x0a, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x07, 0x00, 0x00, 0x41, 0x4c,
    0x50, 0x48, 0x18, 0x00, 0x00, 0x00, 0x01, 0x99, 0x8c, 0xe8, 0x7f, 0x80, 0x30, 0xdb, 0x68, 0x10,
    0x23, 0x99, 0x3f, 0xde, 0xfd, 0x4e, 0x20, 0x62, 0x02, 0x26, 0x80, 0xd9, 0xba, 0x01, 0x56, 0x50,
    0x38, 0x20, 0x5e, 0x00, 0x00, 0x00, 0x70, 0x02, 0x00, 0x9d, 0x01, 0x2a, 0x08, 0x00, 0x08, 0x00,
    0x00, 0xc0, 0x12, 0x25, 0xb0, 0x02, 0x74, 0x4c, 0x80, 0x7a, 0xff, 0xdd, 0x80, 0x03, 0x02, 0x9b,
    0x04, 0xb0, 0x00, 0xfe, 0xfe, 0xff, 0x21, 0x7d, 0x4b, 0x8c, 0xf8, 0x35, 0x3d, 0x0b, 0xed, 0x5c,
    0xd6, 0xff, 0xfa, 0x5d, 0x72, 0xff, 0xdd, 0x83, 0x92, 0xe6, 0xff, 0x41, 0x45, 0xd2, 0x31, 0x7f,
    0xf9, 0x33, 0xf3, 0xee, 0x91, 0x8b, 0xf8, 0xf9, 0xd3, 0xf5, 0xea, 0x1f, 0xff, 0x18, 0xbe, 0x8e,
    0xe5, 0x59, 0xef, 0xff, 0xf7, 0xdd, 0x8f, 0xc9, 0x9c, 0xab, 0x3d, 0x83, 0xff, 0x8f, 0x8b, 0xfe,
    0x44, 0x00, 0x00, 0x00,
};
static const unsigned char webp_animated[322] = {
    0x52, 0x49, 0x46, 0x46, 0x3a, 0x01, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x58,
    0x0a, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x05, 0x00, 0x00, 0x41, 0x4e,
    0x49, 0x4d, 0x06, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x02, 0x00, 0x41, 0x4e, 0x4d, 0x46,
    0x36, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x05, 0x00, 0x00,
    0x50, 0x00, 0x00, 0x00, 0x56, 0x50, 0x38, 0x4c, 0x1e, 0x00, 0x00, 0x00, 0x2f, 0x07, 0x40, 0x01,
    0x00, 0x99, 0x8c, 0xe8, 0x7f, 0x6c, 0x22, 0xa2, 0xff, 0x01, 0x21, 0x01, 0x61, 0x8e, 0xff, 0x1b,
    0x25, 0x0b, 0xc6, 0x63, 0xb4, 0x62, 0x02, 0x90, 0x5a, 0x36, 0x41, 0x4e, 0x4d, 0x46, 0x46, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x78, 0x00,
    0x00, 0x01, 0x56, 0x50, 0x38, 0x4c, 0x2d, 0x00, 0x00, 0x00, 0x2f, 0x03, 0x40, 0x00, 0x10, 0x3f,
    0x30, 0x28, 0x02, 0x81, 0x64, 0x92, 0xfc, 0xb9, 0x26, 0x19, 0x2d, 0x82, 0x6c, 0x9b, 0x43, 0x9c,
    0xa4, 0xfe, 0x0c, 0x63, 0x0a, 0x1d, 0x00, 0xcc, 0x2d, 0xcb, 0x82, 0x40, 0x80, 0x8c, 0x2d, 0x68,
    0xf1, 0xa0, 0x45, 0x44, 0xff, 0x03, 0x0f, 0x00, 0x41, 0x4e, 0x4d, 0x46, 0x82, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00, 0x00, 0x3c, 0x00, 0x00, 0x02,
    0x41, 0x4c, 0x50, 0x48, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32, 0x64, 0x96, 0x14, 0x46, 0x78,
    0xaa, 0x28, 0x5a, 0x8c, 0xbe, 0x3c, 0x6e, 0xa0, 0xd2, 0x00, 0x56, 0x50, 0x38, 0x20, 0x50, 0x00,
    0x00, 0x00, 0x70, 0x02, 0x00, 0x9d, 0x01, 0x2a, 0x04, 0x00, 0x04, 0x00, 0x00, 0xc0, 0x12, 0x25,
    0x88, 0x02, 0x74, 0x4c, 0x80, 0x7e, 0x80, 0x59, 0x80, 0x03, 0x03, 0x47, 0xc8, 0xb0, 0x00, 0xfe,
    0xfe, 0xff, 0x21, 0x7d, 0x4b, 0x7e, 0x0d, 0x91, 0xfb, 0xd7, 0xb3, 0x96, 0x8f, 0x46, 0xfe, 0xed,
    0xb3, 0x9d, 0xeb, 0x07, 0xe6, 0x15, 0x47, 0x4f, 0xd6, 0xfb, 0x5c, 0xfa, 0xbf, 0xbf, 0xff, 0x29,
    0xbf, 0x42, 0xf8, 0x91, 0x9c, 0xef, 0xf9, 0xdf, 0xb3, 0xff, 0xdf, 0xff, 0xc9, 0xbc, 0xa6, 0x00,
    0x00, 0x00,
};

static void check_webp(void)
{
    const int version = WebPGetDecoderVersion();
    /* The version is packed with eight bits for each part: 0x010203 would print as 1.2.3. */
    printf("libwebp %d.%d.%d\n", version >> 16, (version >> 8) & 0xFF, version & 0xFF);
    int width = 0, height = 0;
    uint8_t *rgba = WebPDecodeRGBA(webp_lossy, sizeof webp_lossy, &width, &height);
    if (!rgba) {
        fail("webp lossy", "not decoded");
    } else {
        /* The decoder returns four bytes a pixel in a buffer of its own making, which has to go
           back through WebPFree. */
        printf("webp lossy decoded %dx%d %08x\n", width, height, hash(rgba, (size_t)width * height * 4));
        WebPFree(rgba);
    }
    WebPBitstreamFeatures features;
    /* Only the first 20 bytes are offered. The status is what counts; features is not read. */
    printf("webp header cut short: status %d\n", (int)WebPGetFeatures(webp_lossy, 20, &features));
    rgba = WebPDecodeRGBA(webp_lossy, sizeof webp_lossy - 9, &width, &height);
    /* Either outcome is accepted here; the line only has to be the same in both builds. */
    printf("webp cut short: %s\n", rgba ? "decoded" : "refused");
    /* Needed in case the cut picture was decoded; WebPFree accepts the NULL of a refusal. */
    WebPFree(rgba);

    /* Only points at the array, which is static and so outlives the decoder. */
    const WebPData data = {webp_animated, sizeof webp_animated};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder, &info)) {
        fail("webp animated", "not opened");
        /* Reached both without a decoder and with one whose information could not be read; the
           call accepts NULL. */
        WebPAnimDecoderDelete(decoder);
        return;
    }
    printf("webp animated canvas %ux%u frames %u loops %u\n", info.canvas_width, info.canvas_height,
           info.frame_count, info.loop_count);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        /* The canvas belongs to the decoder and is reused for the next frame, so it is hashed at
           once and never freed here. */
        uint8_t *canvas = NULL;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) {
            fail("webp animated", "a frame not decoded");
            break;
        }
        /* The timestamp is when the frame ends, counted from the start of the animation: frames of
           50 and 70 ms would print 50 and 120. */
        printf("webp animated frame until %d %08x\n", timestamp,
               hash(canvas, (size_t)info.canvas_width * info.canvas_height * 4));
    }
    WebPAnimDecoderDelete(decoder);
}

/* The pictures come first because three of the checks read them. The checks do not depend on one
   another, and a failure in one leaves the rest to run, so a single run shows every difference;
   only lack of memory ends it early. */
int main(void)
{
    make_pictures();
    check_zlib();
    check_jpeg();
    check_png();
    check_gif();
    check_webp();
    /* Reduced to 0 or 1, because a raw count could be cut to its low bits by the system and 256
       failures would then look like success. */
    return failures ? 1 : 0;
}
