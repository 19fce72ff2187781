#!/bin/bash
# Seeds for fuzz_advertreply: accepted replies and a reply failing at each of its parts.
set -e
cd "$1"
ok='Error="OK" Client Id="c1" '
link='<tns:URL> https://example.com/a?b=1&amp;c=2 </tns:URL>'
image='<tns:Image>
http://127.0.0.1/banner?w=320&amp;h=50
</tns:Image>'
printf '%s' "<tns:Response $ok><tns:Ad>$link$image</tns:Ad></tns:Response>" > ok.txt
printf '%s' "Error=\"House Ad\" Client Id=\"\" $link$image" > house_ad.txt
printf '%s' "$image$link Client Id=\"a\" Error=\"OK\"" > reordered.txt
printf '%s' "Error=\"OK\" Client Id=\"c\" <tns:URL>javascript:x</tns:URL><tns:Image>http://</tns:Image>" > odd_parts.txt
printf '%s' "Status=\"OK\"" > no_error.txt
printf '%s' 'Error="Fail"' > invalid.txt
printf '%s' 'Error=OK' > unquoted.txt
printf '%s' 'Error="OK"' > no_client.txt
printf '%s' 'Error="OK" Client Id="abc' > client_open.txt
printf '%s' "$ok" > no_url.txt
printf '%s' "$ok<tns:URL>https://example.com/" > url_open.txt
printf '%s' "$ok<tns:URL></tns:URL>" > url_empty.txt
printf '%s' "$ok$link" > no_image.txt
printf '%s' "$ok$link<tns:Image>http://h/i" > image_open.txt
printf '%s' "$ok$link<tns:Image></tns:Image>" > image_empty.txt
