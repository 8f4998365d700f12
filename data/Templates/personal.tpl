<!-- Tarnwick home page template. Lines 2 to 4: title, author, notes.         
Personal Home Page  
Tarnwick         
Heading, picture, text  
-->
<HTML>
<HEAD>
<TITLE>@!TITLE!@</TITLE>
<META NAME="generator" CONTENT="Tarnwick Home Page Wizard">
</HEAD>
<BODY @!BACKGROUND!@ BGCOLOR="#FFFFF0" TEXT="#202020" LINK="#0000C0" VLINK="#600080">
<H1>@!HEADING!@</H1>
@!PICTURE!@
<P>@!TEXT!@</P>
<HR>
<H3>Some of my favourite places</H3>
<P>@!LINK1!@<BR>
@!LINK2!@<BR>
@!LINK3!@</P>
<HR>
<ADDRESS>
@!AUTHOR!@
@!EMAIL!@
@!UPDATED!@
</ADDRESS>
<P><SMALL>Page made on @!TODAY!@</SMALL></P>
</BODY>
</HTML>