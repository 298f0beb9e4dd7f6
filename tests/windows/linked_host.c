/* A host that links the plug-in's import library rather than loading the library at run time. Exits with 0
 * when the plug-in answers as it does before OvInitPlugin. */
#include <stdio.h>
#include <string.h>

#include "orvane/orvane.h"

int main(void) {
    const char* version = OvGetVersion();
    printf("Orvane %s\n", version);
    return strcmp(version, "1.9.13") == 0 && OvCreateWindow(1) == NULL ? 0 : 1;
}
