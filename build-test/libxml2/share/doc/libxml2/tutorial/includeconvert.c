<![CDATA[
#include <string.h>
#include <libxml/parser.h>


unsigned char*
convert (unsigned char *in, char *encoding)
{
	unsigned char *out;
        int ret,size,out_size,temp;
        xmlCharEncodingHandlerPtr handler;

        /* Counts the terminating zero: "abc" gives 4. */
        size = (int)strlen(in)+1; 
        /* A Latin-1 byte takes at most two bytes in UTF-8, so "abc" needs up to 6, and 2*4-1 = 7
           leaves one for the terminator. */
        out_size = size*2-1; 
        out = malloc((size_t)out_size); 

        if (out) {
                handler = xmlFindCharEncodingHandler(encoding);
                
                if (!handler) {
                        free(out);
                        out = NULL;
                }
        }
        if (out) {
                /* In: the input length without its terminator. Out: the number of input bytes
                   consumed; out_size is likewise overwritten with the number of bytes written. */
                temp=size-1;
                ret = handler->input(out, &out_size, in, &temp);
                /* The second term is zero only if the whole input was consumed: for "abc", 3-4+1 =
                   0. */
                if (ret || temp-size+1) {
                        if (ret) {
                                printf("conversion wasn't successful.\n");
                        } else {
                                printf("conversion wasn't successful. converted: %i octets.\n",temp);
                        }
                        free(out);
                        out = NULL;
                } else {
                        out = realloc(out,out_size+1); 
                        out[out_size]=0; /*null terminating out*/
                        
                }
        } else {
                printf("no mem\n");
        }
        return (out);
}	


int
main(int argc, char **argv) {

	unsigned char *content, *out;
	xmlDocPtr doc;
	xmlNodePtr rootnode;
	char *encoding = "ISO-8859-1";
	
		
	if (argc <= 1) {
		printf("Usage: %s content\n", argv[0]);
		return(0);
	}

	content = argv[1];

	out = convert(content, encoding);

	doc = xmlNewDoc ("1.0");
	/* libxml2 keeps tree content in UTF-8, which is why the argument is converted first. */
	rootnode = xmlNewDocNode(doc, NULL, (const xmlChar*)"root", out);
	xmlDocSetRootElement(doc, rootnode);

	/* "-" selects standard output, and the text is encoded back from UTF-8 to ISO-8859-1 on the
	   way out. */
	xmlSaveFormatFileEnc("-", doc, encoding, 1);
	return (1);
}
]]>
