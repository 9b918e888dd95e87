#
# Configuration file for using the XML library in GNOME applications
#
XML2_LIBDIR="-L/work/main/build-test/libxml2/lib"
XML2_LIBS="-lxml2      "
XML2_INCLUDEDIR="-I/work/main/build-test/libxml2/include/libxml2"
MODULE_VERSION="xml2-2.9.14"

