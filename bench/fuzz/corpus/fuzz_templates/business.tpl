<!-- Tarnwick home page template. Lines 2 to 4: title, author, notes.         
Business Home Page  
Tarnwick         
Company page with links 
-->
<HTML>
<HEAD>
<TITLE>@!TITLE!@</TITLE>
<META NAME="generator" CONTENT="Tarnwick Home Page Wizard">
</HEAD>
<BODY @!BACKGROUND!@ BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#003399" VLINK="#336699">
<TABLE WIDTH="100%" BORDER=0 CELLPADDING=6>
<TR>
<TD>@!PICTURE!@</TD>
<TD><H1>@!HEADING!@</H1></TD>
</TR>
</TABLE>
<HR>
<P>@!TEXT!@</P>
<H2>Products and services</H2>
<UL>
<LI>@!LINK1!@
<LI>@!LINK2!@
<LI>@!LINK3!@
</UL>
<HR>
<H2>Contact</H2>
<P>@!AUTHOR!@
@!EMAIL!@</P>
<P><SMALL>@!UPDATED!@ Built @!TODAY!@</SMALL></P>
<P><SMALL>&copy; @!TITLE!@</SMALL></P>
</BODY>
</HTML>