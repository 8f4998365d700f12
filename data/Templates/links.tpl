<!-- Tarnwick home page template. Lines 2 to 4: title, author, notes.         
Links Page          
Tarnwick         
Three links to the front
-->
<HTML>
<HEAD>
<TITLE>@!TITLE!@</TITLE>
<META NAME="generator" CONTENT="Tarnwick Home Page Wizard">
</HEAD>
<BODY @!BACKGROUND!@ BGCOLOR="#F0F4FF" TEXT="#101030" LINK="#A00000" VLINK="#600000">
<H1>@!HEADING!@</H1>
<H2>Links</H2>
<OL>
<LI>@!LINK1!@
<LI>@!LINK2!@
<LI>@!LINK3!@
</OL>
<HR>
@!PICTURE!@
<P>@!TEXT!@</P>
<HR>
@!AUTHOR!@
@!EMAIL!@
@!UPDATED!@
<P><SMALL>Links checked @!TODAY!@</SMALL></P>
</BODY>
</HTML>