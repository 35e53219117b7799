<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Quorvix</name>
    <message>
        <source>一些文件无法被删除.</source>
        <translation>一些文件无法被删除.</translation>
    </message>
    <message>
        <source>准态:正在搜索相同的文件</source>
        <translation>状态:正在搜索相同的文件</translation>
    </message>
    <message>
        <source>状态:空闲</source>
        <translation>状态:空闲</translation>
    </message>
    <message>
        <source>汉化:  邮箱:</source>
        <translation>汉化:  邮箱:</translation>
    </message>
    <message>
        <source>the Quorvix team</source>
        <translation>Quorvix 团队</translation>
    </message>
    <message>
        <source>&amp;Open eMail Program</source>
        <translation>打开邮件程序(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Copy eMail Address</source>
        <translation>复制邮件地址(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Open in Browser</source>
        <translation>在浏览器中打开(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Copy Link Location</source>
        <translation>复制链接地址(&amp;C)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>All files (*.*) (*)</source>
        <translation>所有文件 (*.*) (*)</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>选择目标文件夹</translation>
    </message>
    <message>
        <source>An error occured when trying to read &quot;%1&quot;, maybe its format is not supported. If you rename or remove it, the internal help text will be loaded instead.</source>
        <translation>读取“%1”时出错，也许它的格式不受支持。如果将它改名或删除，程序将载入内置的帮助文本。</translation>
    </message>
    <message>
        <source>An error occured when trying to load the internal help text. Please notify the author at mailto:%1! Include the version of Windows you are using and the following internal error name: &quot;%2&quot;. This way you can help improving the program. Thank you very much!</source>
        <translation>载入内置帮助文本时出错。请写信告知作者 mailto:%1 ！请写明您所用的 Linux 版本以及以下内部错误名称：“%2”。这样您可以帮助改进本程序。非常感谢！</translation>
    </message>
    <message>
        <source>The help file could not be loaded.</source>
        <translation>无法载入帮助文件。</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>状态: 空闲</source>
        <translation>状态: 空闲</translation>
    </message>
    <message>
        <source>选择所有文件</source>
        <translation>选择所有文件</translation>
    </message>
    <message>
        <source>取消已选的所有文件</source>
        <translation>取消已选的所有文件</translation>
    </message>
    <message>
        <source>选择选中的文件</source>
        <translation>选择选中的文件</translation>
    </message>
    <message>
        <source>取消已选择的文件</source>
        <translation>取消已选择的文件</translation>
    </message>
    <message>
        <source>先择原始复件</source>
        <translation>选择原始复件</translation>
    </message>
    <message>
        <source>选择后期复件</source>
        <translation>选择后期复件</translation>
    </message>
    <message>
        <source>删除选中的文件</source>
        <translation>删除选中的文件</translation>
    </message>
    <message>
        <source>移动选择的文件...</source>
        <translation>移动选择的文件...</translation>
    </message>
    <message>
        <source>设置重文件的搜索条件...</source>
        <translation>设置重文件的搜索条件...</translation>
    </message>
    <message>
        <source>相同名称</source>
        <translation>相同名称</translation>
    </message>
    <message>
        <source>文件名 (不区分大小写)</source>
        <translation>文件名 (不区分大小写)</translation>
    </message>
    <message>
        <source>相同大小</source>
        <translation>相同大小</translation>
    </message>
    <message>
        <source>文件长度</source>
        <translation>文件长度</translation>
    </message>
    <message>
        <source>相同日期</source>
        <translation>相同日期</translation>
    </message>
    <message>
        <source>最后修改日期</source>
        <translation>最后修改日期</translation>
    </message>
    <message>
        <source>相同的CRC32校验值</source>
        <translation>相同的CRC32校验值</translation>
    </message>
    <message>
        <source>指纹的文件内容</source>
        <translation>指纹的文件内容</translation>
    </message>
    <message>
        <source>文件目录</source>
        <translation>文件目录</translation>
    </message>
    <message>
        <source>包括子目录</source>
        <translation>包括子目录</translation>
    </message>
    <message>
        <source>check all masks that should be used</source>
        <translation>勾选要使用的所有掩码</translation>
    </message>
    <message>
        <source>example: *.dll (see help)</source>
        <translation>例如：*.dll（参见帮助）</translation>
    </message>
    <message>
        <source>仅扫瞄以下指定的文件类型:</source>
        <translation>仅扫描以下指定的文件类型:</translation>
    </message>
    <message>
        <source>排除下列文件类型:</source>
        <translation>排除下列文件类型:</translation>
    </message>
    <message>
        <source>忽略下列文件:</source>
        <translation>忽略下列文件:</translation>
    </message>
    <message>
        <source>文件或目录含有以下属性:</source>
        <translation>文件或目录含有以下属性:</translation>
    </message>
    <message>
        <source>只读文件</source>
        <translation>只读文件</translation>
    </message>
    <message>
        <source>隐藏文件</source>
        <translation>隐藏文件</translation>
    </message>
    <message>
        <source>存档文件</source>
        <translation>存档文件</translation>
    </message>
    <message>
        <source>系统文件</source>
        <translation>系统文件</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>扫瞄时不显示详细信息 (较快)</source>
        <translation>扫描时不显示详细信息 (较快)</translation>
    </message>
    <message>
        <source>在注册表中保存设置</source>
        <translation>在设置文件中保存设置</translation>
    </message>
    <message>
        <source>从注册表删除设置</source>
        <translation>从设置文件删除设置</translation>
    </message>
    <message>
        <source>选择文件夹</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>no valid directory selected</source>
        <translation>未选择有效的目录</translation>
    </message>
    <message>
        <source>The folder &quot;%s&quot; does not exist.<byte value="xd"/>
Do you want it to be created?</source>
        <translation>文件夹“%s”不存在。<byte value="xd"/>
要创建它吗？</translation>
    </message>
    <message>
        <source>The folder &quot;%s&quot; could not be created.</source>
        <translation>无法创建文件夹“%s”。</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>启动文件</source>
        <translation>启动文件</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>复制所选项</source>
        <translation>复制所选项</translation>
    </message>
    <message>
        <source>导出所选项...</source>
        <translation>导出所选项...</translation>
    </message>
    <message>
        <source>导出所有项...</source>
        <translation>导出所有项...</translation>
    </message>
    <message>
        <source>In some cases you have checked all files of a pair. That means,
<byte value="xd"/>if you continue, all existing copies of these files will be deleted,
<byte value="xd"/>not only duplicates. In general, this is not what you want!<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</source>
        <translation>有些情况下您选中了一组中的全部文件。这意味着，<byte value="xd"/>
如果继续，这些文件的所有现存副本都将被删除，<byte value="xd"/>
而不仅仅是重复的副本。一般来说，这不是您想要的！<byte value="xd"/>
<byte value="xd"/>
您真的要继续吗？</translation>
    </message>
    <message>
        <source>没有文件被选中.你可以查看要删除的文件.</source>
        <translation>没有文件被选中.你可以查看要删除的文件.</translation>
    </message>
    <message>
        <source>You&apos;re about to delete %llu files with a total size of %llu kB.<byte value="xd"/>
Warning: The files are deleted directly, not moved to the Recycle Bin.
<byte value="xd"/><byte value="xd"/>
If you&apos;re not perfectly sure the files can be deleted, it is recommended<byte value="xd"/>
to move them to a backup folder to delete them later or restore them.<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</source>
        <translation>您将要删除 %llu 个文件，总大小为 %llu kB。<byte value="xd"/>
警告：这些文件将被直接删除，而不是移到回收站。<byte value="xd"/>
<byte value="xd"/>
如果您不能完全确定这些文件可以删除，建议先把它们<byte value="xd"/>
移到一个备份文件夹，以后再删除或恢复。<byte value="xd"/>
<byte value="xd"/>
您真的要继续吗？</translation>
    </message>
    <message>
        <source>状态:删除选中的文件...</source>
        <translation>状态:删除选中的文件...</translation>
    </message>
    <message>
        <source>- a kept copy was changed or removed after the search</source>
        <translation>- 一个保留的副本在搜索之后被修改或删除</translation>
    </message>
    <message>
        <source>Choose a file to export the entries to</source>
        <translation>选择要导出列表项的文件</translation>
    </message>
    <message>
        <source>Could not export entries (I/O-Error %d occured).</source>
        <translation>无法导出列表项（输入/输出错误 %d）。</translation>
    </message>
    <message>
        <source>kept copy changed or removed</source>
        <translation>保留的副本已被修改或删除</translation>
    </message>
    <message>
        <source>kept copy differs</source>
        <translation>保留的副本内容不同</translation>
    </message>
    <message>
        <source>kept copy could not be read</source>
        <translation>无法读取保留的副本</translation>
    </message>
    <message>
        <source>in use by another Quorvix window</source>
        <translation>正被另一个 Quorvix 窗口使用</translation>
    </message>
    <message>
        <source>changed or removed after the search</source>
        <translation>在搜索之后被修改或删除</translation>
    </message>
    <message>
        <source>a folder on the way is a link or belongs to another user</source>
        <translation>路径上的某个文件夹是链接或属于其他用户</translation>
    </message>
    <message>
        <source>…and %zu more</source>
        <translation>……另有 %zu 个</translation>
    </message>
    <message>
        <source>没有文件被选中.</source>
        <translation>没有文件被选中.</translation>
    </message>
    <message>
        <source>In some cases you have checked all files of a pair. That means,<byte value="xd"/>
if you continue, all existing copies of these files will be moved.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</source>
        <translation>有些情况下您选中了一组中的全部文件。这意味着，<byte value="xd"/>
如果继续，这些文件的所有现存副本都将被移动。<byte value="xd"/>
<byte value="xd"/>
您要继续吗？</translation>
    </message>
    <message>
        <source>No files are checked. You have to check the files you want to move.</source>
        <translation>没有文件被选中。请选中要移动的文件。</translation>
    </message>
    <message>
        <source>You&apos;re about to move %llu files with a total size of %llu kB.<byte value="xd"/>
You will be asked where to move the files.<byte value="xd"/>
The directory structure will be preserved,<byte value="xd"/>
existing files won&apos;t be overwritten.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</source>
        <translation>您将要移动 %llu 个文件，总大小为 %llu kB。<byte value="xd"/>
接下来会询问您把文件移到哪里。<byte value="xd"/>
目录结构将被保留，<byte value="xd"/>
已有的文件不会被覆盖。<byte value="xd"/>
<byte value="xd"/>
您要继续吗？</translation>
    </message>
    <message>
        <source>The folder you&apos;ve just chosen is invalid<byte value="xd"/>
(e.g. a computername or an empty disk drive).</source>
        <translation>您刚才选择的文件夹是无效的<byte value="xd"/>
（例如不存在或无法访问）。</translation>
    </message>
    <message>
        <source>Status: moving checked files to &quot;%s&quot;...</source>
        <translation>状态:正在把选中的文件移动到“%s”...</translation>
    </message>
    <message>
        <source>It seems you are not allowed to write to the<byte value="xd"/>
specified destination directory. Continue anyway?</source>
        <translation>您似乎没有写入指定目标目录的权限。<byte value="xd"/>
仍然继续吗？</translation>
    </message>
    <message>
        <source>The destination drive is full, no more files will be moved.<byte value="xd"/>
Free up %llu kB of space and try again or choose a<byte value="xd"/>
destination directory on a different volume.</source>
        <translation>目标驱动器已满，不再移动更多文件。<byte value="xd"/>
请释放 %llu kB 空间后重试，或选择<byte value="xd"/>
其他卷上的目标目录。</translation>
    </message>
    <message>
        <source>There is only %llu kB space available on the destination drive.<byte value="xd"/>
The checked files are %llu kB in size. If you are not moving<byte value="xd"/>
files within the same volume (e.g. from d:\foo\bar to d:\backup)<byte value="xd"/>
you will need to free up %llu kB of space first. Continue anyway?</source>
        <translation>目标驱动器上只有 %llu kB 可用空间。<byte value="xd"/>
选中的文件共 %llu kB。如果不是在同一卷内移动文件<byte value="xd"/>
（例如从 /data/foo/bar 移到 /data/backup），<byte value="xd"/>
您需要先释放 %llu kB 空间。仍然继续吗？</translation>
    </message>
    <message>
        <source>Some files couldn&apos;t be moved. Possible reasons are:<byte value="xd"/>
- an existing file would have been overwritten<byte value="xd"/>
- there is no free space left on the destination drive<byte value="xd"/>
- the destination drive is write protected</source>
        <translation>一些文件无法被移动。可能的原因有：<byte value="xd"/>
- 会覆盖一个已有的文件<byte value="xd"/>
- 目标驱动器上没有剩余空间<byte value="xd"/>
- 目标驱动器写保护</translation>
    </message>
    <message>
        <source>未选择文件.(点击图标选择删除文件)</source>
        <translation>未选择文件.(点击图标选择删除文件)</translation>
    </message>
    <message>
        <source>1 个文件大小为 %llu kB 已选择.</source>
        <translation>1 个文件大小为 %llu kB 已选择.</translation>
    </message>
    <message>
        <source>%u 文件总计大小为 %llu kB 已选择.</source>
        <translation>%u 文件总计大小为 %llu kB 已选择.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>你必须检查您的Windows或程序文件的文件<byte value="xd"/>
目录.删除这些文件可能会损害您的系统或安装<byte value="xd"/>
软件,除非你完全知道自己在做什么.你愿意让Quorvix跳过这些文件吗(推荐)?<byte value="xd"/>
(提示:一般来说,最好是只扫描您已收集的文件或者自己创建的文件.例如音乐文件,下载或&quot;我的文档&quot;.)</source>
        <translation>您选中了系统或程序文件夹中的文件。<byte value="xd"/>
删除这些文件可能会损害您的系统或已安装的<byte value="xd"/>
软件，除非您完全知道自己在做什么。您愿意让 Quorvix 跳过这些文件吗（推荐）？<byte value="xd"/>
（提示：一般来说，最好只扫描您自己收集或创建的文件，例如音乐文件、下载或“文档”文件夹。）</translation>
    </message>
    <message>
        <source>寻找单独文件项目...</source>
        <translation>寻找单独文件项目...</translation>
    </message>
    <message>
        <source>删除单个项结果...</source>
        <translation>删除单个项结果...</translation>
    </message>
    <message>
        <source>现在列表结果中留下一些单个文件(由于某些设置已有文件被删除或移动).<byte value="xd"/>
你想从列表结果中删除这些项吗?</source>
        <translation>现在列表结果中留下一些单个文件(由于某些设置已有文件被删除或移动).<byte value="xd"/>
你想从列表结果中删除这些项吗?</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is no valid mask. See help for<byte value="xd"/>
more information about the mask&apos;s syntax.</source>
        <translation>“%s”不是有效的掩码。<byte value="xd"/>
关于掩码的写法，请参见帮助。</translation>
    </message>
    <message>
        <source>Status: comparing files...	[detailed status disabled]</source>
        <translation>状态:正在比较文件...	[已关闭详细状态]</translation>
    </message>
    <message>
        <source>状态:正在计算文件的crc32校验:</source>
        <translation>状态:正在计算文件的crc32校验:</translation>
    </message>
    <message>
        <source>One folder (&quot;%s&quot;) is a subdirectory of &quot;%s&quot;, which is also in the list and scanned recursively. So the first folder would be scanned two times. To solve this conflict, you&apos;ll either have to delete one of the folders or uncheck the second folder&apos;s checkbox (Entry %d).</source>
        <translation>文件夹(“%s”)是“%s”的子目录，而后者也在列表中并包括子目录扫描。这样前一个文件夹会被扫描两次。要解决这个冲突，请删除其中一个文件夹，或取消第二个文件夹的勾选（第 %d 项）。</translation>
    </message>
    <message>
        <source>One folder (&quot;%s&quot;) is a subdirectory of &quot;%s&quot;, which is also in the list and scanned recursively. So the second folder would be scanned two times. To solve this conflict, you&apos;ll either have to delete one of the folders or uncheck the first folder&apos;s checkbox (Entry %d).</source>
        <translation>文件夹(“%s”)是“%s”的子目录，而后者也在列表中并包括子目录扫描。这样第二个文件夹会被扫描两次。要解决这个冲突，请删除其中一个文件夹，或取消第一个文件夹的勾选（第 %d 项）。</translation>
    </message>
    <message>
        <source>The directory &quot;%s&quot; doesn&apos;t exist.</source>
        <translation>目录“%s”不存在。</translation>
    </message>
    <message>
        <source>你必须选择至少一个做为标准,<byte value="xd"/>
例如大小和CRC32.</source>
        <translation>你必须选择至少一个做为标准,<byte value="xd"/>
例如大小和CRC32.</translation>
    </message>
    <message>
        <source>You have selected a CRC32 checksum comparison but no size comparison.<byte value="xd"/>
This is NOT recommended. Two files are only identical in content if both<byte value="xd"/>
their file size and their CRC32 checksum match.<byte value="xd"/>
<byte value="xd"/>
Do you want to include a size comparison?</source>
        <translation>您选择了CRC32校验值比较，但没有选择大小比较。<byte value="xd"/>
不推荐这样做。只有文件大小和CRC32校验值<byte value="xd"/>
都相同时，两个文件的内容才相同。<byte value="xd"/>
<byte value="xd"/>
要加上大小比较吗？</translation>
    </message>
    <message>
        <source>目录列表是空的,请选择一个文件夹.你现在要填加文件夹吗?</source>
        <translation>目录列表是空的,请选择一个文件夹.你现在要填加文件夹吗?</translation>
    </message>
    <message>
        <source>只有一个文件.</source>
        <translation>只有一个文件.</translation>
    </message>
    <message>
        <source>没有找到文件,也许你应当检查一下文件属性.</source>
        <translation>没有找到文件,也许你应当检查一下文件属性.</translation>
    </message>
    <message>
        <source>未能再次搜索.</source>
        <translation>未能再次搜索.</translation>
    </message>
    <message>
        <source>没找到重复文件.</source>
        <translation>没找到重复文件.</translation>
    </message>
    <message>
        <source>你真的想中止操作吗?</source>
        <translation>你真的想中止操作吗?</translation>
    </message>
    <message>
        <source>aborting after current operation...</source>
        <translation>当前操作完成后中止...</translation>
    </message>
    <message>
        <source>&quot;%s&quot;已在此列表中.</source>
        <translation>&quot;%s&quot;已在此列表中.</translation>
    </message>
    <message>
        <source>状态:正在创建文件列表</source>
        <translation>状态:正在创建文件列表</translation>
    </message>
    <message>
        <source>状态:正在创建文件列表...</source>
        <translation>状态:正在创建文件列表...</translation>
    </message>
    <message>
        <source>路径:</source>
        <translation>路径:</translation>
    </message>
    <message>
        <source>您刚才选择的文件夹是无效的（例如计算机名或一个空磁盘驱动器）.<byte value="xd"/>
</source>
        <translation>您刚才选择的文件夹是无效的（例如计算机名或一个空磁盘驱动器）.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>你刚才选择的(&quot;%s&quot;)是子目录文件夹&quot;%s&quot;,已经在列表中.所以新的文件夹将会被扫瞄两次.</source>
        <translation>你刚才选择的(&quot;%s&quot;)是子目录文件夹&quot;%s&quot;,已经在列表中.所以新的文件夹将会被扫描两次.</translation>
    </message>
    <message>
        <source>列表中的文件夹 (&quot;%s&quot;)是您刚才已选择的(&quot;%s&quot;).文件夹中的子目录,如果你不删除它你将无法再次搜索.</source>
        <translation>列表中的文件夹 (&quot;%s&quot;)是您刚才已选择的(&quot;%s&quot;).文件夹中的子目录,如果你不删除它你将无法再次搜索.</translation>
    </message>
    <message>
        <source>You entered a mask &quot;%1$s&quot;. This mask would only match<byte value="xd"/>
files with exactly this name while &quot;*%1$s&quot; would also<byte value="xd"/>
match &quot;foo%1$s&quot;, &quot;bar%1$s&quot; and so on.<byte value="xd"/>
Do you want to add &quot;*%1$s&quot; instead of &quot;%1$s&quot;?</source>
        <translation>您输入的掩码是“%1$s”。这个掩码只匹配<byte value="xd"/>
名称正好如此的文件，而“*%1$s”还会<byte value="xd"/>
匹配“foo%1$s”、“bar%1$s”等等。<byte value="xd"/>
要改为添加“*%1$s”而不是“%1$s”吗？</translation>
    </message>
    <message>
        <source>无法获得 &apos;%s&apos; 数据</source>
        <translation>无法获得 &apos;%s&apos; 数据</translation>
    </message>
    <message>
        <source>无效的数据类型 &apos;%s&apos;</source>
        <translation>无效的数据类型 &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Uninstalling Quorvix</source>
        <translation>卸载 Quorvix</translation>
    </message>
    <message>
        <source>This will uninstall Quorvix and all of its components.<byte value="xd"/>
All its registry entries will be removed as well as<byte value="xd"/>
Quorvix.exe and its help file qx-help.rtf, if installed.<byte value="xd"/>
If Quorvix was running, make sure to close it<byte value="xd"/>
before proceding. Do you want to continue?</source>
        <translation>这将卸载 Quorvix 及其所有组件。<byte value="xd"/>
它在设置文件中的全部条目都将被删除，<byte value="xd"/>
程序本身及其帮助文件 qx-help.rtf（如已安装）也将被删除。<byte value="xd"/>
如果 Quorvix 正在运行，请在继续之前<byte value="xd"/>
先将它关闭。您要继续吗？</translation>
    </message>
    <message>
        <source>Quorvix&apos;s entries into the Windows registry have<byte value="xd"/>
been removed, but the uninstaller could not be extracted<byte value="xd"/>
and run properly.<byte value="xd"/>
To uninstall Quorvix completely, you have to delete<byte value="xd"/>
&quot;%s&quot; manually.<byte value="xd"/>
Open its directory now?</source>
        <translation>Quorvix 在设置文件中的条目已被删除，<byte value="xd"/>
但卸载程序未能正确释放并运行。<byte value="xd"/>
要完全卸载 Quorvix，您必须手动删除<byte value="xd"/>
“%s”。<byte value="xd"/>
现在打开它所在的目录吗？</translation>
    </message>
    <message>
        <source>Quorvix Uninstaller</source>
        <translation>Quorvix 卸载程序</translation>
    </message>
    <message>
        <source> and all of its components are being removed... Please be patient.</source>
        <translation> 及其所有组件正在被删除……请稍候。</translation>
    </message>
    <message>
        <source>Files are being closed to start uninstalling...</source>
        <translation>正在关闭文件以开始卸载...</translation>
    </message>
    <message>
        <source>This uninstaller only works if it is called by the application it has been designed for. If you found it in your Temp directory, you may safely delete it; this should have happened automatically anyway.</source>
        <translation>此卸载程序只有在由它所属的应用程序启动时才能工作。如果您是在临时文件夹中发现它的，可以放心地删除它；本来它也应该已被自动删除。</translation>
    </message>
    <message>
        <source>Uninstallation has been completed.</source>
        <translation>卸载已完成。</translation>
    </message>
    <message>
        <source>Deleting </source>
        <translation>正在删除 </translation>
    </message>
    <message>
        <source>Removing </source>
        <translation>正在移除 </translation>
    </message>
    <message>
        <source>Could not remove &quot;%s&quot;, I/O-Error %d</source>
        <translation>无法删除“%s”，输入/输出错误 %d</translation>
    </message>
    <message>
        <source>The directory &quot;%s&quot; has not been removed as it still contains user-generated files or is in use.</source>
        <translation>目录“%s”未被删除，因为其中仍有用户创建的文件，或者它正在使用中。</translation>
    </message>
    <message>
        <source>Uninstalling </source>
        <translation>正在卸载 </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>删除时移到回收站</source>
        <translation>删除时移到回收站</translation>
    </message>
    <message>
        <source>You&apos;re about to move %llu files with a total size of %llu kB to the trash.<byte value="xd"/>
They can be restored from the trash until it is emptied.<byte value="xd"/>
<byte value="xd"/>
Do you really want to continue?</source>
        <translation>您将要把 %llu 个文件（总大小为 %llu kB）移到回收站。<byte value="xd"/>
在清空回收站之前，可以从回收站中恢复它们。<byte value="xd"/>
<byte value="xd"/>
您真的要继续吗？</translation>
    </message>
    <message>
        <source>no trash can be used on its file system</source>
        <translation>其所在的文件系统上没有可用的回收站</translation>
    </message>
    <message>
        <source>The settings file<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
is larger than 64 MiB. It has been kept as<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
and Quorvix starts with its default settings.</source>
        <translation>设置文件<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
大于 64 MiB。它已被保留为<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
Quorvix 以默认设置启动。</translation>
    </message>
    <message>
        <source>The settings file<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
is not a regular file. It has been left as it is, and Quorvix starts with its default settings.</source>
        <translation>设置文件<byte value="xd"/>
&quot;%s&quot;<byte value="xd"/>
不是普通文件。它保持原样，Quorvix 以默认设置启动。</translation>
    </message>
    <message>
        <source>&quot;%s&quot; has been changed since it was installed and has not been removed.</source>
        <translation>&quot;%s&quot; 自安装以来已被修改，没有删除。</translation>
    </message>
    <message>
        <source>&quot;%s&quot; was not installed with Quorvix and has not been removed.</source>
        <translation>&quot;%s&quot; 不是随 Quorvix 安装的，没有删除。</translation>
    </message>
    <message>
        <source>The uninstaller could not be extracted and run properly, so nothing<byte value="xd"/>
has been removed: Quorvix&apos;s settings and files are as they were.<byte value="xd"/>
To uninstall Quorvix by hand, delete the files listed in<byte value="xd"/>
&quot;%s&quot;.<byte value="xd"/>
Open its directory now?</source>
        <translation>无法正确解压并运行卸载程序，因此没有删除任何内容：<byte value="xd"/>
Quorvix 的设置和文件保持原样。<byte value="xd"/>
要手动卸载 Quorvix，请删除以下文件中列出的文件：<byte value="xd"/>
&quot;%s&quot;。<byte value="xd"/>
现在打开它所在的目录吗？</translation>
    </message>
    <message>
        <source>Quorvix was not installed by its own install step: there is no install<byte value="xd"/>
manifest beside &quot;%s&quot;.<byte value="xd"/>
Nothing has been removed. If a package manager installed Quorvix,<byte value="xd"/>
remove it with the package manager; a copy in a build folder goes<byte value="xd"/>
with that folder when you delete it.</source>
        <translation>Quorvix 不是通过它自己的安装步骤安装的：<byte value="xd"/>
&quot;%s&quot; 旁边没有安装清单。<byte value="xd"/>
没有删除任何内容。如果 Quorvix 是由软件包管理器安装的，<byte value="xd"/>
请用软件包管理器卸载它；构建文件夹中的副本<byte value="xd"/>
会随您删除该文件夹而一起删除。</translation>
    </message>
    <message>
        <source>已找到 %1 个文件</source>
        <translation>已找到 %1 个文件</translation>
    </message>
    <message>
        <source>设置文件 &quot;%s&quot; 已损坏, 已另存为 &quot;%s&quot;.</source>
        <translation>设置文件“%s”已损坏，已另存为“%s”。</translation>
    </message>
    <message>
        <source>设置文件 &quot;%s&quot; 已损坏.</source>
        <translation>设置文件“%s”已损坏。</translation>
    </message>
    <message>
        <source><byte value="xd"/>
第 %d 行无法读取.</source>
        <translation><byte value="xd"/>
第 %d 行无法读取。</translation>
    </message>
    <message>
        <source><byte value="xd"/>
能读取的设置都已载入, 其余的设置为默认值.</source>
        <translation><byte value="xd"/>
能读取的设置都已载入，其余的设置为默认值。</translation>
    </message>
    <message>
        <source>The file &quot;%s&quot; does not exist any more.</source>
        <translation>文件“%s”已不存在。</translation>
    </message>
    <message>
        <source>The folder &quot;%s&quot; does not exist any more.</source>
        <translation>文件夹“%s”已不存在。</translation>
    </message>
</context>
<context>
    <name>quorvix-find</name>
    <message>
        <source>comparing </source>
        <translation>正在比较 </translation>
    </message>
    <message>
        <source>searching  </source>
        <translation>正在搜索  </translation>
    </message>
    <message>
        <source>empty folder name</source>
        <translation>文件夹名称为空</translation>
    </message>
    <message>
        <source>unknown option &apos;%s&apos;</source>
        <translation>未知选项“%s”</translation>
    </message>
    <message>
        <source>option &apos;%s&apos; takes no value</source>
        <translation>选项“%s”不带值</translation>
    </message>
    <message>
        <source>option &apos;%s&apos; needs a value</source>
        <translation>选项“%s”需要一个值</translation>
    </message>
    <message>
        <source>option &apos;--top&apos; needs a folder</source>
        <translation>选项“--top”需要一个文件夹</translation>
    </message>
    <message>
        <source>option &apos;%s&apos; needs a mask</source>
        <translation>选项“%s”需要一个掩码</translation>
    </message>
    <message>
        <source>option &apos;--skip-size&apos; given more than once</source>
        <translation>选项“--skip-size”给出了不止一次</translation>
    </message>
    <message>
        <source>invalid size limit &apos;%s&apos; (expected &lt;N, &gt;N or =N with N from 0 to 2147483647, optionally followed by B, kB or MB)</source>
        <translation>无效的大小限制“%s”（应为 &lt;N、&gt;N 或 =N，N 从 0 到 2147483647，后面可跟 B、kB 或 MB）</translation>
    </message>
    <message>
        <source>no folder given</source>
        <translation>未给出文件夹</translation>
    </message>
    <message>
        <source>Try &apos;quorvix-find --help&apos;.</source>
        <translation>请尝试执行“quorvix-find --help”。</translation>
    </message>
    <message>
        <source>: the fault is at position %d.
</source>
        <translation>：错误位于第 %d 个位置。
</translation>
    </message>
    <message>
        <source>cannot read the working folder: </source>
        <translation>无法读取工作文件夹：</translation>
    </message>
    <message>
        <source>cannot write the results: </source>
        <translation>无法写出结果：</translation>
    </message>
    <message>
        <source>Usage: quorvix-find [OPTION]... FOLDER...
Lists the groups of duplicate files found in the folders.

  FOLDER                 searched together with all its subfolders, in the order given
  --top FOLDER           searched without its subfolders (keeps its place in the order)
  --name --size --date --crc     criteria; default --size --crc; giving any replaces the default
  --include MASK  --exclude MASK repeatable; only names matching an include mask are scanned,
                                 names matching an exclude mask are left out
  --skip-hidden  --skip-system
  --skip-size OPN[UNIT]  OP one of &lt; &gt; =, N decimal, UNIT B, kB or MB (default B): leave out
                         files smaller than / larger than / equal to N*1024^u bytes
  --help  --version

MASK is matched against file names alone: * any run of characters, ? one
character (a byte that is no character of the locale counts as one), [a-c]
one character of a set, [!a-c] one not in it, ranges by character code;
ASCII letters match without regard to case, all other characters only exactly.

With --crc, files are listed together only when their bytes are the same:
a 128-bit digest, seeded afresh for every search, backs the CRC-32 shown.
The names of a hard-linked file are one file, listed once under the first
name found.

Each listed file is one line: the group parity (1 for the first group, then
alternating), the check digit 0, then TAB-separated name, folder, size,
date-time and, with --crc, the CRC-32; lines end in CR LF.
Exit status: 0 when the search ran, 1 when the results could not be
written, 2 on bad arguments or folders, 130 when stopped by Ctrl-C.
</source>
        <translation>用法：quorvix-find [选项]... 文件夹...
列出在这些文件夹中找到的重复文件组。

  文件夹                 连同其所有子文件夹一起搜索，按给出的顺序
  --top 文件夹           不含子文件夹地搜索（在顺序中保持其位置）
  --name --size --date --crc     比较条件；默认 --size --crc；给出任一条件即替换默认值
  --include 掩码  --exclude 掩码 可重复；只扫描名称与某个包含掩码匹配的文件，
                                 名称与某个排除掩码匹配的文件被忽略
  --skip-hidden  --skip-system
  --skip-size OPN[单位]  OP 为 &lt; &gt; = 之一，N 为十进制数，单位为 B、kB 或 MB（默认 B）：
                         忽略小于 / 大于 / 等于 N*1024^u 字节的文件
  --help  --version

掩码只与文件名本身匹配：* 任意一串字符，? 一个字符
（不构成当前区域设置中字符的字节算作一个），[a-c]
集合中的一个字符，[!a-c] 不在集合中的一个字符，范围按字符编码；
ASCII 字母匹配时不区分大小写，其他所有字符只精确匹配。

使用 --crc 时，只有字节完全相同的文件才会列在一起：
每次搜索重新取种子的 128 位摘要为所显示的 CRC-32 作保证。
一个硬链接文件的多个名称算作一个文件，只在找到的第一个名称下列出一次。

每个列出的文件占一行：组的奇偶位（第一组为 1，之后交替），
勾选位 0，然后是用制表符分隔的名称、文件夹、大小、
日期时间，使用 --crc 时还有 CRC-32；各行以 CR LF 结尾。
退出状态：搜索运行完成时为 0，无法写出结果时为 1，
参数或文件夹有误时为 2，被 Ctrl-C 中止时为 130。
</translation>
    </message>
    <message>
        <source>going on without a size comparison (add --size to include one).</source>
        <translation>不比较大小，继续进行（加上 --size 可比较大小）。</translation>
    </message>
</context>
</TS>
