/* A stand-in for libXinerama.so.1, for the monitor-layout tests only.
 *
 * Wine, told not to use XRandR, takes its monitors from Xinerama. Xvfb's own
 * Xinerama puts every head at 0,0, so this library reports the heads listed
 * in TILEMOORY_XINERAMA_HEADS instead: "WxH+X+Y" in X coordinates, separated
 * by commas, the primary first. Put it first on LD_LIBRARY_PATH under its
 * real name, with one Xvfb screen as large as all heads together.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct _XDisplay Display;
typedef int Bool;
typedef int Status;

typedef struct {
  int screen_number;
  short x_org;
  short y_org;
  short width;
  short height;
} XineramaScreenInfo;

Bool XineramaQueryExtension(Display *display, int *event_base, int *error_base) {
  (void)display;
  *event_base = 0;
  *error_base = 0;
  return 1;
}

Status XineramaQueryVersion(Display *display, int *major, int *minor) {
  (void)display;
  *major = 1;
  *minor = 1;
  return 1;
}

Bool XineramaIsActive(Display *display) {
  (void)display;
  return 1;
}

/* The caller frees the list with XFree, which is free. */
XineramaScreenInfo *XineramaQueryScreens(Display *display, int *number) {
  (void)display;
  *number = 0;
  const char *heads = getenv("TILEMOORY_XINERAMA_HEADS");
  if (heads == NULL || *heads == '\0') return NULL;
  int count = 1;
  for (const char *c = heads; *c; ++c) count += *c == ',';
  XineramaScreenInfo *screens = calloc((size_t)count, sizeof *screens);
  if (screens == NULL) return NULL;
  int n = 0;
  for (const char *c = heads; c != NULL && n < count; c = strchr(c, ',') ? strchr(c, ',') + 1 : NULL) {
    int w, h, x, y;
    if (sscanf(c, "%dx%d+%d+%d", &w, &h, &x, &y) != 4) {
      fprintf(stderr, "xinerama stub: cannot read the head \"%s\"\n", c);
      free(screens);
      return NULL;
    }
    screens[n] = (XineramaScreenInfo){n, (short)x, (short)y, (short)w, (short)h};
    ++n;
  }
  *number = n;
  return screens;
}
